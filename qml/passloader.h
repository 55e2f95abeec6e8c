// SPDX-License-Identifier: MIT
#ifndef TESSERA_QML_PASSLOADER_H
#define TESSERA_QML_PASSLOADER_H

#include <Tessera/pass.h>

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

// PassLoader in QML: opens the package at "source" (a URL or a file name; a relative one is
// resolved against the QML file that sets it) and holds the pass. For a bundle (.pkpasses) the
// URL's fragment picks the member, by position or file name: "file:///trip.pkpasses#1" or
// "file:///trip.pkpasses#boarding.pkpass"; a bundle URL without one is an error. A
// stored pass loads from the "source" role (or sourceUrl()) of a PassStoreModel that is open.
class PassLoader : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(Tessera::Pass *pass READ pass NOTIFY statusChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY statusChanged)
    Q_PROPERTY(QString passId READ passId NOTIFY statusChanged)

public:
    enum Status {
        Null, // no source
        Ready, // the pass loaded
        Error, // the source is no readable pass; errorString says why
    };
    Q_ENUM(Status)

    explicit PassLoader(QObject *parent = nullptr);
    ~PassLoader() override;

    QUrl source() const { return m_source; }
    void setSource(const QUrl &url);
    Status status() const { return m_status; }
    Tessera::Pass *pass() const { return m_pass.get(); }
    QString errorString() const { return m_errorString; }
    QString passId() const { return m_passId; }

    // "image://tessera/<id>/<name>" for an image of the pass ("logo", "strip", ...).
    Q_INVOKABLE QUrl imageUrl(const QString &name) const;
    // "image://tessera/<id>/barcode/<index>" for the symbol of barcode number index.
    Q_INVOKABLE QUrl barcodeUrl(int index = 0) const;

Q_SIGNALS:
    void sourceChanged();
    void statusChanged();

private:
    void unload();

    QUrl m_source;
    Status m_status = Null;
    std::unique_ptr<Tessera::Pass> m_pass;
    QString m_errorString;
    QString m_passId;
};

#endif
