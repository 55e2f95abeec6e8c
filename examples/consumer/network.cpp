// SPDX-License-Identifier: MIT
// Asks the web service of a pass package for its latest version, as an application that keeps
// its user's passes up to date would, and prints what came of it. Without a network to ask,
// it asks a plain-HTTP address, which the client refuses before sending anything.

#include <Tessera/pass.h>
#include <Tessera/passwebservice.h>

#include <QCoreApplication>
#include <QTextStream>
#include <QUrl>

#include <memory>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: network-consumer <file.pkpass>\n";
        return 2;
    }
    const std::unique_ptr<Tessera::Pass> pass(Tessera::Pass::fromFile(QString::fromLocal8Bit(argv[1])));
    if (!pass) {
        err << "cannot open " << argv[1] << '\n';
        return 1;
    }
    Tessera::PassWebServiceTarget target = Tessera::PassWebServiceTarget::fromPass(*pass, false);
    target.webServiceUrl = QUrl(QStringLiteral("http://passes.example.com/"));
    target.authenticationToken = QStringLiteral("vxwxd7J8AlNNFPS8k0a0FfUFtq0ewzFdc");
    Tessera::PassWebService service;
    Tessera::PassWebServiceReply *reply = service.fetchLatestPass(target);
    QObject::connect(reply, &Tessera::PassWebServiceReply::finished, &app, [&] {
        out << "refused: " << reply->errorString() << '\n';
        app.quit();
    });
    return app.exec();
}
