// SPDX-License-Identifier: MIT
// Draws the front of a pass package's card, as an application that shows passes would, and
// prints the picture's size.

#include <Tessera/pass.h>
#include <Tessera/passrenderer.h>

#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

#include <memory>

int main(int argc, char *argv[])
{
    // Drawing needs fonts, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: render-consumer <file.pkpass>\n";
        return 2;
    }
    const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromFile(QString::fromLocal8Bit(argv[1])));
    if (!pass) {
        err << "cannot read " << argv[1] << " as a pass\n";
        return 1;
    }
    const QImage front = Tessera::PassRenderer(pass.get()).toImage(Tessera::PassRenderer::Front);
    if (front.isNull()) {
        err << "cannot draw " << argv[1] << '\n';
        return 1;
    }
    out << "card: " << front.width() << 'x' << front.height() << '\n';
    return 0;
}
