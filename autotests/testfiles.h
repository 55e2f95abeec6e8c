// SPDX-License-Identifier: MIT
#ifndef TESSERA_TEST_TESTFILES_H
#define TESSERA_TEST_TESTFILES_H

// Whole files read and written by the tests, failures told by the result.

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

namespace TesseraTest {

/** The bytes of the file @p fileName; empty when it cannot be read. */
inline QByteArray readFile(const QString &fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/** Writes @p bytes as the whole of @p fileName, dated @p modified when that is valid. */
inline bool writeFile(const QString &fileName, const QByteArray &bytes,
                      const QDateTime &modified = QDateTime())
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    return !modified.isValid() || file.setFileTime(modified, QFileDevice::FileModificationTime);
}

} // namespace TesseraTest

#endif
