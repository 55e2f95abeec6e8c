#ifndef TESSERA_TOOL_IMAGECOMMAND_H
#define TESSERA_TOOL_IMAGECOMMAND_H

#include <QString>

namespace Tessera {
class Pass;
}

struct ImageRequest {
    QString fileName;  // the package, for messages
    QString imageName; // a base name such as "icon"
    unsigned int devicePixelRatio = 1;
    QString output;    // a file name, or "-" for standard output
};

/** Writes the image that the pass chooses for the request as PNG; returns the exit status. */
int writePassImage(const Tessera::Pass &pass, const ImageRequest &request);

#endif
