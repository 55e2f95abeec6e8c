#ifndef TESSERA_TEST_PACKAGEBUILDER_H
#define TESSERA_TEST_PACKAGEBUILDER_H

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSize>
#include <QString>
#include <QVector>

namespace TesseraTest {

/**
 * Builds a ZIP package in memory, entry by entry and in the order given, so that each
 * test can keep its fixture beside it.
 *
 *     const QByteArray pkpass = PackageBuilder()
 *         .addPassJson(QJsonObject{{QStringLiteral("generic"), QJsonObject()}})
 *         .addFile(QStringLiteral("fr.lproj/pass.strings"), "\"Gate\" = \"Porte\";")
 *         .build();
 */
class PackageBuilder
{
public:
    enum Compression {
        Deflated,
        Stored,
    };

    /** A file entry; a path with "/" lands in that folder (implied, no directory entry). */
    PackageBuilder &addFile(const QString &path, const QByteArray &content,
                            Compression compression = Deflated);
    /** An explicit directory entry; a trailing "/" is added when missing ("fr.lproj/"). */
    PackageBuilder &addDirectory(const QString &path);
    /** "pass.json" holding @p passJson, written compactly. */
    PackageBuilder &addPassJson(const QJsonObject &passJson);

    /** The ZIP archive's bytes; empty if libzip refused an entry. */
    QByteArray build() const;

private:
    struct Entry {
        QString path;
        QByteArray content;
        Compression compression;
        bool isDirectory;
    };
    QVector<Entry> m_entries;
};

/** A PNG of the given pixel size, filled with one colour. */
QByteArray pngImage(const QSize &size);

/** A "pass.json" object of the given style key ("boardingPass", "coupon", ...) with @p members added. */
QJsonObject passJsonOfStyle(const QString &styleKey, const QJsonObject &members = QJsonObject());

} // namespace TesseraTest

#endif
