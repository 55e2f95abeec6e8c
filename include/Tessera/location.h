#ifndef TESSERA_LOCATION_H
#define TESSERA_LOCATION_H

#include <Tessera/tessera_export.h>

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <memory>

namespace Tessera {

class LocationPrivate;

/** One relevant location of a pass; coordinates that are not given read as NaN. */
class TESSERA_EXPORT Location
{
    Q_GADGET
    Q_PROPERTY(double altitude READ altitude CONSTANT)
    Q_PROPERTY(double latitude READ latitude CONSTANT)
    Q_PROPERTY(double longitude READ longitude CONSTANT)
    Q_PROPERTY(QString relevantText READ relevantText CONSTANT)

public:
    Location();
    explicit Location(const QJsonObject &obj);
    Location(const Location &other);
    Location(Location &&other) noexcept;
    ~Location();
    Location &operator=(const Location &other);
    Location &operator=(Location &&other) noexcept;

    double latitude() const;
    double longitude() const;
    double altitude() const;
    QString relevantText() const;

private:
    std::shared_ptr<const LocationPrivate> d;
};

} // namespace Tessera

Q_DECLARE_METATYPE(Tessera::Location)

#endif
