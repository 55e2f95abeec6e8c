// SPDX-License-Identifier: MIT
// A main() for the fuzz targets where there is no libFuzzer: it feeds each file named, and each
// file of each folder named, to LLVMFuzzerTestOneInput once, so that CTest replays the seeds and
// the findings of every target in every build. It takes libFuzzer's command line, so that one
// test command serves both: -timeout=SECONDS bounds each input, other -options are ignored.
//
//   fuzz_<target> [-timeout=SECONDS] FILE_OR_FOLDER...
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int *argc, char ***argv);

namespace {

// libFuzzer's -max_len of the largest target is 1 MiB; a seed or finding is never larger.
constexpr qint64 maxInputSize = 16 * 1024 * 1024;
// As long as an input may take under a sanitizer before it counts as a hang.
constexpr unsigned int defaultTimeoutSeconds = 10;
// A nonzero status, as libFuzzer exits with when an input hangs.
constexpr int hangExitCode = 70;
// What the tests' SKIP_RETURN_CODE says: no inputs to replay.
constexpr int noInputsExitCode = 77;

char currentInput[4096];

void reportHang(int)
{
    static const char prefix[] = "replay: timeout (hang) on ";
    (void)!write(STDERR_FILENO, prefix, sizeof prefix - 1);
    (void)!write(STDERR_FILENO, currentInput, strlen(currentInput));
    (void)!write(STDERR_FILENO, "\n", 1);
    _exit(hangExitCode);
}

QStringList inputFiles(const QString &path)
{
    if (!QFileInfo(path).isDir())
        return { path };
    QStringList files;
    const QDir dir(path);
    for (const QString &name : dir.entryList(QDir::Files, QDir::Name))
        files += dir.filePath(name);
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    unsigned int timeoutSeconds = defaultTimeoutSeconds;
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "-timeout=", 9) == 0)
            timeoutSeconds = unsigned(std::strtoul(argv[i] + 9, nullptr, 10));
        else if (argv[i][0] != '-')
            files += inputFiles(QFile::decodeName(argv[i]));
    }
    if (files.isEmpty()) {
        std::fprintf(stderr, "replay: no inputs\n");
        return noInputsExitCode;
    }

    std::signal(SIGALRM, reportHang);
    for (const QString &fileName : files) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly) || file.size() > maxInputSize) {
            std::fprintf(stderr, "replay: %s cannot be read\n", qPrintable(fileName));
            return 1;
        }
        // A buffer of the input's exact size, as libFuzzer gives: a read past it is caught.
        const QByteArray content = file.readAll();
        const std::unique_ptr<uint8_t[]> data(new uint8_t[size_t(content.size())]);
        std::memcpy(data.get(), content.constData(), size_t(content.size()));
        std::snprintf(currentInput, sizeof currentInput, "%s", qPrintable(fileName));
        alarm(timeoutSeconds);
        LLVMFuzzerTestOneInput(data.get(), size_t(content.size()));
        alarm(0);
    }
    std::printf("replay: %lld inputs\n", static_cast<long long>(files.size()));
    return 0;
}
