#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails when the CI workflow does not parse or no longer runs .ci/run on Debian 12 for
every push. Reads .github/workflows/ci.yml (or the file given); needs PyYAML (python3-yaml)."""
import sys

import yaml

EXPECTED_JOBS = {"debian12"}
EXPECTED_CONTAINER = "debian:12"


def problems(workflow):
    if not isinstance(workflow, dict):
        yield "the workflow is not a mapping"
        return
    # YAML 1.1, which PyYAML reads, takes a bare "on" for true.
    triggers = workflow.get("on", workflow.get(True))
    if isinstance(triggers, str):
        triggers = [triggers]
    if not triggers or "push" not in triggers:
        yield "the workflow does not run on push"
    jobs = workflow.get("jobs")
    if not isinstance(jobs, dict) or set(jobs) != EXPECTED_JOBS:
        found = sorted(jobs) if isinstance(jobs, dict) else jobs
        yield f"the jobs are {found}, not {sorted(EXPECTED_JOBS)}"
        return
    for name, job in jobs.items():
        container = job.get("container")
        if isinstance(container, dict):
            container = container.get("image")
        if container != EXPECTED_CONTAINER:
            yield f"job {name} runs in {container!r}, not {EXPECTED_CONTAINER!r}"
        steps = job.get("steps") or []
        if not any(isinstance(s, dict) and str(s.get("uses", "")).startswith("actions/checkout@")
                   for s in steps):
            yield f"job {name} does not check the repository out"
        if not any(isinstance(s, dict) and str(s.get("run", "")).strip() == ".ci/run"
                   for s in steps):
            yield f"job {name} has no step that runs .ci/run"


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else ".github/workflows/ci.yml"
    try:
        with open(path, encoding="utf-8") as file:
            workflow = yaml.safe_load(file)
    except (OSError, yaml.YAMLError) as error:
        print(f"check-workflow: {error}", file=sys.stderr)
        return 1
    found = list(problems(workflow))
    for problem in found:
        print(f"check-workflow: {path}: {problem}", file=sys.stderr)
    if not found:
        print(f"check-workflow: {path} runs .ci/run on {EXPECTED_CONTAINER} for every push")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
