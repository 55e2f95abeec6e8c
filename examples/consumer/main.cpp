// SPDX-License-Identifier: MIT
// Prints the versions of Tessera and of Qt it runs with, the style and the description of a pass
// package, and a boarding pass's transit type.

#include <Tessera/boardingpass.h>
#include <Tessera/pass.h>
#include <Tessera/version.h>

#include <QMetaEnum>
#include <QString>
#include <QTextStream>
#include <QVersionNumber>

#include <memory>

int main(int argc, char *argv[])
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: consumer <file.pkpass>\n";
        return 2;
    }
    const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromFile(QString::fromLocal8Bit(argv[1])));
    if (!pass) {
        err << "cannot read " << argv[1] << " as a pass\n";
        return 1;
    }
    out << "tessera: " << TESSERA_VERSION_STRING << '\n';
    out << "qt: " << QVersionNumber::fromString(QString::fromLatin1(qVersion())).majorVersion() << '\n';
    out << "style: " << QMetaEnum::fromType<Tessera::Pass::Type>().valueToKey(pass->type()) << '\n';
    out << "description: " << pass->description() << '\n';
    if (const auto *boardingPass = qobject_cast<const Tessera::BoardingPass *>(pass.get())) {
        out << "transit: "
            << QMetaEnum::fromType<Tessera::BoardingPass::TransitType>().valueToKey(
                       boardingPass->transitType())
            << '\n';
    }
    return 0;
}
