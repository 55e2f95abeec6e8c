// SPDX-License-Identifier: MIT
#ifndef TESSERA_QML_PASSFOLDERMODEL_H
#define TESSERA_QML_PASSFOLDERMODEL_H

#include <QAbstractListModel>
#include <QDateTime>
#include <QQmlParserStatus>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <QVector>

namespace Tessera {
class Pass;
}

// PassFolderModel in QML: the passes of a folder (its ".pkpass" files, by name, without
// going into subfolders or following a link out of it) or of a bundle (".pkpasses", one row
// per member, in archive order), at most maximumCount rows. A package that does not read
// still has its row, with "loaded" false and the reason as "error". Each row's "source" is
// what a PassLoader opens: the file, or for a member the bundle with the member's name as
// the fragment. The folder is read once the component is complete, when "folder" or
// "maximumCount" change and when refresh() is called; never behind the model's back.
class PassFolderModel : public QAbstractListModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QUrl folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(int maximumCount READ maximumCount WRITE setMaximumCount NOTIFY maximumCountChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool truncated READ isTruncated NOTIFY countChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(QString errorString READ errorString NOTIFY statusChanged)

public:
    enum Status {
        Null, // no folder
        Ready, // the folder or bundle was listed
        Error, // it could not be listed; errorString says why
    };
    Q_ENUM(Status)

    enum Role {
        NameRole = Qt::UserRole + 1,
        SourceRole,
        LoadedRole,
        ErrorRole,
        TypeRole,
        OrganizationNameRole,
        DescriptionRole,
        LogoTextRole,
        SerialNumberRole,
        RelevantDateRole,
    };
    Q_ENUM(Role)

    explicit PassFolderModel(QObject *parent = nullptr);
    ~PassFolderModel() override;

    // A folder or a bundle file, as a URL; a relative one is resolved against the QML file.
    QUrl folder() const { return m_folder; }
    void setFolder(const QUrl &folder);
    // The most rows listed (200 by default); the first ones by name are kept.
    int maximumCount() const { return m_maximumCount; }
    void setMaximumCount(int maximumCount);
    int count() const { return int(m_rows.size()); }
    // Whether the folder or bundle had more passes than maximumCount.
    bool isTruncated() const { return m_truncated; }
    Status status() const { return m_status; }
    QString errorString() const { return m_errorString; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The roles of row @p row as an object ({ name, source, loaded, ... }); an empty one past
    // the rows. A variant, so that tools see an object of any shape.
    Q_INVOKABLE QVariant get(int row) const;
    // Lists the folder or bundle again now.
    Q_INVOKABLE void refresh();

    void classBegin() override;
    void componentComplete() override;

Q_SIGNALS:
    void folderChanged();
    void maximumCountChanged();
    void countChanged();
    void statusChanged();

private:
    struct Row
    {
        QString name;
        QUrl source;
        bool loaded = false;
        QString error;
        int type = 0;
        QString organizationName;
        QString description;
        QString logoText;
        QString serialNumber;
        QDateTime relevantDate;
    };

    static void describe(const Tessera::Pass &pass, Row *row);
    void listFolder(const QString &path, QVector<Row> *rows);
    void listBundle(const QString &fileName, QVector<Row> *rows);

    QUrl m_folder;
    int m_maximumCount = 200;
    bool m_complete = true; // false between classBegin() and componentComplete()
    bool m_truncated = false;
    QVector<Row> m_rows;
    Status m_status = Null;
    QString m_errorString;
};

#endif
