#ifndef TESSERA_TOOL_RENDERCOMMAND_H
#define TESSERA_TOOL_RENDERCOMMAND_H

/** Whether the command line's command is "render", which needs a GUI application for fonts. */
bool isRenderCommand(int argc, char **argv);

/**
 * Runs "tessera render FILE -o OUT [--back] [--ratio N] [--lang TAG]": the card's front (or
 * back) as PNG, or both sides as one PDF page. Creates its own application; returns the exit
 * status.
 */
int runRenderCommand(int argc, char **argv);

#endif
