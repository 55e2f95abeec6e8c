#ifndef TESSERA_TOOL_IMAGECOMMAND_H
#define TESSERA_TOOL_IMAGECOMMAND_H

#include <QByteArray>
#include <QString>

namespace Tessera {
class Pass;
}

struct ImageRequest
{
    QString fileName; // the package, for messages
    QString imageName; // one of the six base names, such as "icon"
    unsigned int devicePixelRatio = 1;
    QString output; // a file name, "-" for standard output, or a folder
    bool outputIsFolder = false; // write into output under the entry's own name
    QByteArray format; // what the image is written as, such as "png"
};

/**
 * Checks the image name and the output of @p request, and fills in how to write it.
 * Returns an empty string when the request can be carried out, else the usage error.
 */
QString prepareImageRequest(ImageRequest *request);

/** Writes the image that the pass chooses for the request; returns the exit status. */
int writePassImage(const Tessera::Pass &pass, const ImageRequest &request);

#endif
