// SPDX-License-Identifier: MIT
// Keeps a pass package in a pass store in a fresh folder, as an application that keeps its
// user's passes would, and prints what the store lists.

#include <Tessera/passstore.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: store-consumer <file.pkpass>\n";
        return 2;
    }
    const QTemporaryDir folder;
    Tessera::PassStore store;
    if (!folder.isValid() || !store.open(folder.path())) {
        err << "cannot open a pass store: " << store.errorString() << '\n';
        return 1;
    }
    const Tessera::PassStore::AddResult added = store.addFile(QString::fromLocal8Bit(argv[1]));
    if (added.outcome == Tessera::PassStore::Refused) {
        err << "cannot store " << argv[1] << ": " << added.errorString << '\n';
        return 1;
    }
    for (const Tessera::PassStoreEntry &entry : store.passes())
        out << "stored: " << entry.description() << '\n';
    return 0;
}
