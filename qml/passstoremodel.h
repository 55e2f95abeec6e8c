// SPDX-License-Identifier: MIT
#ifndef TESSERA_QML_PASSSTOREMODEL_H
#define TESSERA_QML_PASSSTOREMODEL_H

#include <Tessera/pass.h>
#include <Tessera/passstore.h>
#include <Tessera/passstoreentry.h>
#include <Tessera/passstoreupdater.h>

#include <QAbstractListModel>
#include <QDateTime>
#include <QQmlParserStatus>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <QVector>

#include <memory>

// PassStoreModel in QML: the passes of a store, one row each, in the store's order (or, with
// relevantOnly, the passes to suggest now, most pressing first). It opens the store in
// "directory" once the component is complete; while it is open (and the application is not
// hidden) it asks the store every second whether it changed, by this model or by another
// process, and every ten seconds works out relevance and the order again for the time. Rows
// are then removed, moved, inserted and updated, never reset.
//
// It keeps its passes current from their web services when asked (update(), updateAll())
// through a PassStoreUpdater of its own; a stored new version shows in its row at once, each
// notification text of it comes as notification().
class PassStoreModel : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString directory READ directory WRITE setDirectory NOTIFY directoryChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(Tessera::PassStore::Error error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY errorChanged)
    Q_PROPERTY(double latitude READ latitude WRITE setLatitude NOTIFY positionChanged)
    Q_PROPERTY(double longitude READ longitude WRITE setLongitude NOTIFY positionChanged)
    Q_PROPERTY(bool relevantOnly READ relevantOnly WRITE setRelevantOnly NOTIFY relevantOnlyChanged)
    Q_PROPERTY(bool updating READ isUpdating NOTIFY updatingChanged)
    Q_PROPERTY(bool allowPlainHttpToLoopback READ allowPlainHttpToLoopback WRITE
                       setAllowPlainHttpToLoopback NOTIFY allowPlainHttpToLoopbackChanged)

public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        PassTypeIdentifierRole,
        SerialNumberRole,
        TeamIdentifierRole,
        TypeRole,
        OrganizationNameRole,
        DescriptionRole,
        LogoTextRole,
        RelevantDateRole,
        RelevantDatesRole,
        LocationsRole,
        ExpirationDateRole,
        VoidedRole,
        ExpiredRole,
        GroupingIdentifierRole,
        MaximumDistanceRole,
        AuthenticRole,
        VerificationFailureRole,
        VerificationTextRole,
        AddedAtRole,
        ChangedAtRole,
        HasPreviousVersionRole,
        SizeRole,
        RelevantRole,
        RelevanceReasonRole,
        RelevantTextRole,
        RelevanceDateRole,
        DistanceRole,
        SourceRole,
        UpdatableRole,
        UpdatingRole,
        LastUpdateCheckRole,
        UpdateErrorRole,
        NextUpdateAllowedRole,
    };
    Q_ENUM(Role)

    explicit PassStoreModel(QObject *parent = nullptr);
    ~PassStoreModel() override;

    // A folder path or a file: URL; empty for the store that Tessera's own programs share.
    QString directory() const { return m_directory; }
    void setDirectory(const QString &directory);
    int count() const { return int(m_rows.size()); }
    Tessera::PassStore::Error error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    // Where the user is, for relevance by location; NaN (the default) when unknown.
    double latitude() const { return m_position.latitude; }
    void setLatitude(double latitude);
    double longitude() const { return m_position.longitude; }
    void setLongitude(double longitude);
    bool relevantOnly() const { return m_relevantOnly; }
    void setRelevantOnly(bool relevantOnly);
    // Whether a pass is being asked about, or queued to be.
    bool isUpdating() const { return m_updating; }
    // Plain HTTP to a loopback address for web services (a test server); false by default.
    bool allowPlainHttpToLoopback() const;
    void setAllowPlainHttpToLoopback(bool allow);

    // The folder of the store that an empty "directory" opens.
    static QString sharedDirectory();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Adds the package or bundle at @p url (a relative one is resolved against the QML file
    // that made the model). Returns { outcome, id, error, errorString,
    // memberName, results }: for a package, what adding it did; for a bundle, "results" has
    // one such object per member, and the others sum them up (Refused when every member was
    // refused, with the first refusal's reason; else the first stored member's id).
    Q_INVOKABLE QVariantMap add(const QUrl &url);
    // Removes the pass numbered @p id; false, with error set, when that fails.
    Q_INVOKABLE bool remove(qint64 id);
    // Undoes the last replacement of the pass numbered @p id; false, with error set, when that fails.
    Q_INVOKABLE bool restorePrevious(qint64 id);
    // Reads the store again now (and opens it again if it could not be opened).
    Q_INVOKABLE void refresh();
    // The stored pass numbered @p id, owned by the QML engine (keep it in a "property var"
    // while it is shown: a binding to PassCard.pass alone does not keep it alive); null if
    // there is none. Its images are served to a PassLoader given the row's "source".
    Q_INVOKABLE Tessera::Pass *pass(qint64 id) const;
    // The URL that a PassLoader loads the pass numbered @p id from; empty if there is none.
    Q_INVOKABLE QUrl sourceUrl(qint64 id) const;
    // The row of the pass numbered @p id; -1 if there is none.
    Q_INVOKABLE int indexOf(qint64 id) const;
    // Asks the web service of the pass numbered @p id for its latest version now; false when
    // there is no such pass or it cannot be updated. updateFinished() follows.
    Q_INVOKABLE bool update(qint64 id);
    // Asks about every updatable pass whose service is not being left alone after failures;
    // returns how many were queued.
    Q_INVOKABLE int updateAll();
    // Cancels every queued and running request; each finishes as PassStoreUpdater.Failed.
    Q_INVOKABLE void cancelUpdates();
    // Adds the certificate authorities of the PEM file at @p url (resolved as add() does) to those
    // web services' certificates may chain to, besides the system's; false if none reads.
    Q_INVOKABLE bool addCaCertificates(const QUrl &url);

    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void directoryChanged();
    void countChanged();
    void errorChanged();
    void positionChanged();
    void relevantOnlyChanged();
    void updatingChanged();
    void allowPlainHttpToLoopbackChanged();
    // A notification text of a new version of the pass numbered @p id ("Gate changed to C7").
    void notification(qint64 id, const QString &text);
    // Updating the pass numbered @p id is done: @p outcome is a PassStoreUpdater.Outcome,
    // @p errorString the reason when it failed or was skipped.
    void updateFinished(qint64 id, int outcome, const QString &errorString);

private:
    struct Row
    {
        Tessera::PassStoreEntry entry;
        Tessera::Relevance relevance;
        bool expired = false;
    };

    void open();
    void close();
    void reload();
    void poll();
    void updatePolling();
    void applyRows(const QVector<Row> &rows);
    void reorderRows(const QVector<Row> &rows);
    void moveStayingRows(const QVector<Row> &rows);
    void setError(Tessera::PassStore::Error error, const QString &errorString);
    void takeStoreError();
    void passUpdateFinished(const Tessera::PassStoreUpdater::Result &result);
    void updatingRowChanged(qint64 id);
    void updateUpdating();
    static bool sameRow(const Row &a, const Row &b);

    QString m_directory;
    bool m_complete = true; // false between classBegin() and componentComplete()
    bool m_relevantOnly = false;
    Tessera::GeoPosition m_position;
    Tessera::PassStore m_store;
    qint64 m_generation = -1;
    QDateTime m_relevanceTime; // when relevance was last worked out
    QVector<Row> m_rows;
    Tessera::PassStore::Error m_error = Tessera::PassStore::NoError;
    QString m_errorString;
    QTimer m_poll;
    // After the store, so that it goes first: it writes to the store until it is gone.
    std::unique_ptr<Tessera::PassStoreUpdater> m_updater;
    bool m_updating = false; // what updatingChanged() last told
};

#endif
