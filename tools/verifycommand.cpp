/*
 * Checks a pass with Tessera::PassVerifier and reports the result in one of three forms: an
 * aligned text report, a JSON object, or a short phrase for the summary. verifyPass loads the
 * extra trust anchors first, verifies, formats the result, writes it to standard output and turns
 * the outcome into an exit status. textReport picks and words its lines by hand, while jsonReport
 * walks the property table of the result, so a new property appears in the JSON by itself but in
 * the text only once a line is added.
 */
#include "verifycommand.h"

#include "output.h"

#include <Tessera/pass.h>
#include <Tessera/verification.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QStringBuilder>

namespace {

// The width of the attribute names, so that their values line up.
constexpr int nameWidth = 22;

// Builds the text report line by line. Line breaks within a value are replaced, not kept, so each
// call to line gives one line of output.
class ReportWriter
{
public:
    /** A named value; an empty name continues the value above. */
    void line(const QString &name, const QString &value)
    {
        const QString label = name.isEmpty() ? QString() : name + QLatin1Char(':');
        m_text += label.leftJustified(nameWidth) % printable(value, LineBreaks::Replace)
                % QLatin1Char('\n');
    }
    // An empty list writes nothing, so its name does not appear either. With two values, the first
    // stands beside the name and the second below it, behind 22 spaces.
    void lines(const QString &name, const QStringList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            line(i == 0 ? name : QString(), values.at(i));
    }
    QString text() const { return m_text; }

private:
    QString m_text;
};

QString yesNo(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// Converts to UTC and ISO 8601, so the report does not depend on the locale or time zone of the
// machine: 12:00 at UTC+2 ends in "T10:00:00Z".
QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toUTC().toString(Qt::ISODate) : QStringLiteral("none");
}

// As in signatureText, there is no default label, so compilers can warn about a state without a
// text; such a state would give an empty value.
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
    switch (result.signatureState()) {
    case R::SignatureNotChecked:
        return QStringLiteral("not checked");
    case R::SignatureAbsent:
        return QStringLiteral("absent");
    case R::SignatureUnparsable:
        return QStringLiteral("unreadable");
    // Both outcomes of the comparison name the digest algorithm; the states above have no
    // comparison to describe.
    case R::SignatureMismatch:
        return QLatin1String("does not match manifest.json (") % result.digestAlgorithm()
                % QLatin1Char(')');
    case R::SignatureValid:
        return QLatin1String("valid (") % result.digestAlgorithm() % QLatin1Char(')');
    }
    return QString();
}

QString textReport(const Tessera::VerificationResult &result)
{
    ReportWriter out;
    out.line(QStringLiteral("Verdict"),
             result.isAuthentic() ? QStringLiteral("authentic")
                                  : QLatin1String("not authentic: ") % result.firstFailureText());
    out.line(QStringLiteral("Manifest"), manifestText(result));
    out.lines(QStringLiteral("  Changed"), result.mismatchedEntries());
    out.lines(QStringLiteral("  Not listed"), result.unlistedEntries());
    out.lines(QStringLiteral("  Missing"), result.missingEntries());
    out.lines(QStringLiteral("  Twice"), result.duplicateEntries());
    out.line(QStringLiteral("Signature"), signatureText(result));
    // The signer's details are written for a mismatch too, so a reader can see whose signature
    // failed to match. For a signature that is absent, unreadable or not checked, the whole block
    // is left out.
    if (result.signatureState() == Tessera::VerificationResult::SignatureValid
        || result.signatureState() == Tessera::VerificationResult::SignatureMismatch) {
        out.line(QStringLiteral("Signing time"), timeText(result.signingTime()));
        out.line(QStringLiteral("Pass type (UID)"), result.signerPassTypeIdentifier());
        out.line(QStringLiteral("Team (OU)"), result.signerTeamIdentifier());
        out.line(QStringLiteral("Organisation (O)"), result.signerOrganization());
        out.line(QStringLiteral("Certificate valid"),
                 timeText(result.signerNotBefore()) % QLatin1String(" to ")
                         % timeText(result.signerNotAfter()));
        out.line(QStringLiteral("Matches pass.json"), yesNo(result.signerMatchesPass()));
        out.lines(QStringLiteral("Chain"), result.chain());
        out.line(QStringLiteral("Trusted"), yesNo(result.chainsToAnchor()));
        out.line(QStringLiteral("Valid when signed"), yesNo(result.validAtSigningTime()));
        out.line(QStringLiteral("Valid now"), yesNo(result.validNow()));
    }
    return out.text();
}

// The result's property table as JSON: enumerations by name, times in ISO 8601 or null.
QJsonObject jsonReport(const Tessera::VerificationResult &result)
{
    QJsonObject object;
    const QMetaObject &meta = Tessera::VerificationResult::staticMetaObject;
    // Starting at propertyOffset skips properties inherited from a base gadget. The property names
    // become the JSON keys, so renaming a property changes the output for whoever reads it.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        const QVariant value = property.readOnGadget(&result);
        QJsonValue json;
        // Enumerations are tested first, so that they are written by name and not as numbers. An
        // invalid time becomes null, while strings and booleans fall through to the general
        // conversion.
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

int verifyPass(const Tessera::Pass &pass, const VerifyRequest &request)
{
    Tessera::PassVerifier verifier;
    // All trust files must load before the pass is verified. The first one that cannot be opened
    // or yields no certificate ends the run with that failure, and no report is written.
    for (const QString &fileName : request.trustFiles) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return reportFailure(fileName, QStringLiteral("cannot be read"));
        if (!verifier.addTrustAnchors(file.readAll()))
            return reportFailure(fileName, QStringLiteral("holds no certificate (PEM or DER)"));
    }
    const Tessera::VerificationResult result = verifier.verify(pass);
    const QByteArray text = request.json
            ? QJsonDocument(jsonReport(result)).toJson(QJsonDocument::Indented)
            : textReport(result).toUtf8();
    // A failed write takes precedence over the verdict: the caller gets the status of the failure
    // even if the pass is authentic.
    if (!writeOutBytes(text))
        return reportFailure(QStringLiteral("standard output"), QStringLiteral("write failed"));
    // A separate status for "checked, but not authentic" lets scripts tell that result from
    // success without parsing the report.
    return result.isAuthentic() ? ExitSuccess : ExitNotAuthentic;
}

// Uses a fresh verifier without added anchors, so trust files given to verifyPass have no effect
// here. For a pass that fails, the text is "no, " followed by the first failure.
QString authenticityText(const Tessera::Pass &pass)
{
    const Tessera::VerificationResult result = Tessera::PassVerifier().verify(pass);
    return result.isAuthentic() ? QStringLiteral("yes")
                                : QLatin1String("no, ") % result.firstFailureText();
}
