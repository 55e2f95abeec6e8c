// SPDX-License-Identifier: MIT
#include "verifycommand.h"

#include "alignedtext.h"
#include "commandline.h"
#include "output.h"
#include "showpasses.h"

#include <Tessera/pass.h>
#include <Tessera/verification.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QStringBuilder>

namespace {

// The width of the attribute names, so that their values line up.
constexpr int nameWidth = 22;

// A named value of one line; further values under an empty name continue the list above.
void lines(AlignedText &out, const QString &name, const QStringList &values)
{
    for (int i = 0; i < values.size(); ++i)
        if (i == 0)
            out.attribute(name, values.at(i));
        else
            out.row(QString(), values.at(i));
}

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODate) : QStringLiteral("none");
}

QString manifestText(const Tessera::VerificationResult &result)
{
    using R = Tessera::VerificationResult;
    switch (result.manifestState()) {
    case R::ManifestNotChecked:
        return QStringLiteral("not checked");
    case R::ManifestAbsent:
        return QStringLiteral("absent");
    case R::ManifestUnparsable:
        return QStringLiteral("unreadable");
    case R::ManifestMismatch:
        return QStringLiteral("does not match the files");
    case R::ManifestTooLarge:
        return QStringLiteral("not checked, the files are too large in all");
    case R::ManifestComplete:
        return QStringLiteral("complete, every file matches");
    }
    return QString();
}

QString signatureText(const Tessera::VerificationResult &result)
{
    using R = Tessera::VerificationResult;
    // A signature that carries the manifest inside it is rare: say so, and only then.
    const QString details = result.isSignatureAttached()
            ? result.digestAlgorithm() + QLatin1String(", attached")
            : result.digestAlgorithm();
    switch (result.signatureState()) {
    case R::SignatureNotChecked:
        return QStringLiteral("not checked");
    case R::SignatureAbsent:
        return QStringLiteral("absent");
    case R::SignatureUnparsable:
        return QStringLiteral("unreadable");
    case R::SignatureMismatch:
        return QLatin1String("does not match manifest.json (") % details % QLatin1Char(')');
    case R::SignatureValid:
        return QLatin1String("valid (") % details % QLatin1Char(')');
    }
    return QString();
}

QString textReport(const Tessera::VerificationResult &result)
{
    AlignedText out(nameWidth, LineBreaks::Replace);
    out.attribute(QStringLiteral("Verdict"),
                  result.isAuthentic() ? QStringLiteral("authentic")
                                       : QLatin1String("not authentic: ") % result.firstFailureText());
    out.attribute(QStringLiteral("Manifest"), manifestText(result));
    lines(out, QStringLiteral("  Changed"), result.mismatchedEntries());
    lines(out, QStringLiteral("  Not listed"), result.unlistedEntries());
    lines(out, QStringLiteral("  Missing"), result.missingEntries());
    lines(out, QStringLiteral("  Twice"), result.duplicateEntries());
    out.attribute(QStringLiteral("Signature"), signatureText(result));
    if (result.signatureState() == Tessera::VerificationResult::SignatureValid
        || result.signatureState() == Tessera::VerificationResult::SignatureMismatch) {
        out.attribute(QStringLiteral("Signing time"), timeText(result.signingTime()));
        out.attribute(QStringLiteral("Pass type (UID)"), result.signerPassTypeIdentifier());
        out.attribute(QStringLiteral("Team (OU)"), result.signerTeamIdentifier());
        out.attribute(QStringLiteral("Organisation (O)"), result.signerOrganization());
        out.attribute(QStringLiteral("Certificate valid"),
                      timeText(result.signerNotBefore()) % QLatin1String(" to ")
                              % timeText(result.signerNotAfter()));
        out.attribute(QStringLiteral("Matches pass.json"), yesNo(result.signerMatchesPass()));
        lines(out, QStringLiteral("Chain"), result.chain());
        out.attribute(QStringLiteral("Trusted"), yesNo(result.chainsToAnchor()));
        out.attribute(QStringLiteral("Valid when signed"), yesNo(result.validAtSigningTime()));
        out.attribute(QStringLiteral("Valid now"), yesNo(result.validNow()));
    }
    return out.text();
}

// The result's property table as JSON: enumerations by name, times in ISO 8601 or null.
QJsonObject jsonReport(const Tessera::VerificationResult &result)
{
    QJsonObject object;
    const QMetaObject &meta = Tessera::VerificationResult::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        const QVariant value = property.readOnGadget(&result);
        QJsonValue json;
        if (property.isEnumType())
            json = QString::fromLatin1(property.enumerator().valueToKey(value.toInt()));
        else if (value.userType() == QMetaType::QDateTime)
            json = value.toDateTime().isValid()
                    ? QJsonValue(value.toDateTime().toUTC().toString(Qt::ISODate))
                    : QJsonValue();
        else if (value.userType() == QMetaType::QStringList)
            json = QJsonArray::fromStringList(value.toStringList());
        else
            json = QJsonValue::fromVariant(value);
        object.insert(QString::fromLatin1(property.name()), json);
    }
    return object;
}

} // namespace

ExitStatus runVerify(const CommandLine &commandLine)
{
    Tessera::PassVerifier verifier;
    for (const QString &fileName : commandLine.values(QStringLiteral("trust"))) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return reportFailure(fileName, QStringLiteral("cannot be read"));
        if (!verifier.addTrustAnchors(file.readAll()))
            return reportFailure(fileName, QStringLiteral("holds no certificate (PEM or DER)"));
    }
    const bool json = commandLine.isSet(QStringLiteral("json"));
    return showPasses(commandLine.operands(), json ? ReportFormat::Json : ReportFormat::Text,
                      [&](const Tessera::Pass &pass) {
                          const Tessera::VerificationResult result = verifier.verify(pass);
                          PassReport report;
                          if (json)
                              report.json = jsonReport(result);
                          else
                              report.text = textReport(result);
                          report.status = result.isAuthentic() ? ExitSuccess : ExitNotAuthentic;
                          return report;
                      });
}

QString authenticityText(const Tessera::Pass &pass)
{
    const Tessera::VerificationResult result = Tessera::PassVerifier().verify(pass);
    return result.isAuthentic() ? QStringLiteral("yes")
                                : QLatin1String("no, ") % result.firstFailureText();
}
