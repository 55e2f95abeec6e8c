#ifndef TESSERA_FIELD_H
#define TESSERA_FIELD_H

#include <Tessera/tessera_export.h>

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QVariant>

#include <memory>

namespace Tessera {

class FieldPrivate;
class Pass;

/**
 * One labelled field of a pass: an element of one of its five field groups.
 *
 * A Field is a cheap, implicitly shared value. It does not keep its pass alive:
 * once the pass is destroyed, the translated texts read as empty and the value
 * as invalid, as for a default-constructed Field.
 */
class TESSERA_EXPORT Field
{
    Q_GADGET
    Q_PROPERTY(QString key READ key CONSTANT)
    Q_PROPERTY(QString label READ label CONSTANT)
    Q_PROPERTY(QVariant value READ value CONSTANT)
    Q_PROPERTY(QString valueDisplayString READ valueDisplayString CONSTANT)
    Q_PROPERTY(QString changeMessage READ changeMessage CONSTANT)
    Q_PROPERTY(Qt::Alignment textAlignment READ textAlignment CONSTANT)

public:
    Field();
    /** A field over a copy of @p obj, translated through @p pass (which may be null). */
    Field(const QJsonObject &obj, const Pass *pass);
    Field(const Field &other);
    Field(Field &&other) noexcept;
    ~Field();
    Field &operator=(const Field &other);
    Field &operator=(Field &&other) noexcept;

    QString key() const;
    QString label() const;
    /** A QDateTime for an ISO 8601 value, otherwise the value text; invalid without a pass. */
    QVariant value() const;
    QString valueDisplayString() const;
    QString changeMessage() const;
    Qt::Alignment textAlignment() const;

private:
    std::shared_ptr<const FieldPrivate> d;
};

} // namespace Tessera

Q_DECLARE_METATYPE(Tessera::Field)

#endif
