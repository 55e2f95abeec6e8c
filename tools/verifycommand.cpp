// SPDX-License-Identifier: MIT
#include "verifycommand.h"

#include "alignedtext.h"
#include "commandline.h"
#include "output.h"
#include "showpasses.h"
#include "tooltexts.h"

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
    // An empty list writes nothing at all, not even its name, so callers can pass each list
    // without checking it first. With the values a, b and c, a goes on the line with the name and
    // b and c follow as rows with an empty name.
    for (int i = 0; i < values.size(); ++i)
        if (i == 0)
            out.attribute(name, values.at(i));
        else
            out.row(QString(), values.at(i));
}

QString yesNo(bool value)
{
    return value ? ToolTexts::translate("VerifyReport", "yes")
                 : ToolTexts::translate("VerifyReport", "no");
}

QString timeText(const QDateTime &time)
{
    // Converting to UTC first keeps the report independent of the machine's time zone: 12:00 at
    // +02:00 is printed as 10:00:00Z. An invalid time, as for a date that was not found, becomes
    // the word for none instead of an empty value.
    return time.isValid() ? time.toUTC().toString(Qt::ISODate)
                          : ToolTexts::translate("VerifyReport", "none");
}

QString manifestText(const Tessera::VerificationResult &result)
{
    using R = Tessera::VerificationResult;
    switch (result.manifestState()) {
    case R::ManifestNotChecked:
        return ToolTexts::translate("VerifyReport", "not checked");
    case R::ManifestAbsent:
        return ToolTexts::translate("VerifyReport", "absent");
    case R::ManifestUnparsable:
        return ToolTexts::translate("VerifyReport", "unreadable");
    case R::ManifestMismatch:
        return ToolTexts::translate("VerifyReport", "does not match the files");
    case R::ManifestTooLarge:
        return ToolTexts::translate("VerifyReport", "not checked, the files are too large in all");
    case R::ManifestComplete:
        return ToolTexts::translate("VerifyReport", "complete, every file matches");
    }
    // Reached only for a value that no case names; the Manifest line then has an empty value. The
    // switch has no default, so a compiler that checks switches over enumerations can point out a
    // state added later.
    return QString();
}

QString signatureText(const Tessera::VerificationResult &result)
{
    using R = Tessera::VerificationResult;
    // A signature that carries the manifest inside it is rare: say so, and only then.
    const QString details = result.isSignatureAttached()
            ? ToolTexts::translate("VerifyReport", "%1, attached").arg(result.digestAlgorithm())
            : result.digestAlgorithm();
    // Only the mismatch and valid cases use the details. With a digest algorithm given as
    // "SHA-256" and an attached signature, the valid case yields "valid (SHA-256, attached)".
    switch (result.signatureState()) {
    case R::SignatureNotChecked:
        return ToolTexts::translate("VerifyReport", "not checked");
    case R::SignatureAbsent:
        return ToolTexts::translate("VerifyReport", "absent");
    case R::SignatureUnparsable:
        return ToolTexts::translate("VerifyReport", "unreadable");
    case R::SignatureMismatch:
        return ToolTexts::translate("VerifyReport", "does not match manifest.json (%1)").arg(details);
    case R::SignatureValid:
        return ToolTexts::translate("VerifyReport", "valid (%1)").arg(details);
    }
    return QString();
}

QString textReport(const Tessera::VerificationResult &result)
{
    AlignedText out(nameWidth, LineBreaks::Replace);
    // The reason is fetched only when the verdict is negative; the lines below then give the
    // findings in full.
    out.attribute(ToolTexts::translate("VerifyReport", "Verdict"),
                  result.isAuthentic() ? ToolTexts::translate("VerifyReport", "authentic")
                                       : ToolTexts::translate("VerifyReport", "not authentic: %1")
                                                 .arg(result.firstFailureText()));
    out.attribute(ToolTexts::translate("VerifyReport", "Manifest"), manifestText(result));
    // These four lists detail the Manifest line above, hence the indent. It is added outside the
    // translated text, so a translation cannot lose it. A list without entries leaves no line.
    lines(out, QLatin1String("  ") + ToolTexts::translate("VerifyReport", "Changed"),
          result.mismatchedEntries());
    lines(out, QLatin1String("  ") + ToolTexts::translate("VerifyReport", "Not listed"),
          result.unlistedEntries());
    lines(out, QLatin1String("  ") + ToolTexts::translate("VerifyReport", "Missing"),
          result.missingEntries());
    lines(out, QLatin1String("  ") + ToolTexts::translate("VerifyReport", "Twice"),
          result.duplicateEntries());
    out.attribute(ToolTexts::translate("VerifyReport", "Signature"), signatureText(result));
    // In the other states the report ends at the Signature line. A mismatch still gets the
    // signer's details, so the reader can see whose signature it is that does not fit the
    // manifest.
    if (result.signatureState() == Tessera::VerificationResult::SignatureValid
        || result.signatureState() == Tessera::VerificationResult::SignatureMismatch) {
        out.attribute(ToolTexts::translate("VerifyReport", "Signing time"),
                      timeText(result.signingTime()));
        out.attribute(ToolTexts::translate("VerifyReport", "Pass type (UID)"),
                      result.signerPassTypeIdentifier());
        out.attribute(ToolTexts::translate("VerifyReport", "Team (OU)"), result.signerTeamIdentifier());
        out.attribute(ToolTexts::translate("VerifyReport", "Organisation (O)"),
                      result.signerOrganization());
        // Both times go into one arg() call, which replaces %1 and %2 in a single pass. Either may
        // read "none" on its own when its date is invalid.
        out.attribute(ToolTexts::translate("VerifyReport", "Certificate valid"),
                      ToolTexts::translate("VerifyReport", "%1 to %2")
                              .arg(timeText(result.signerNotBefore()),
                                   timeText(result.signerNotAfter())));
        out.attribute(ToolTexts::translate("VerifyReport", "Matches pass.json"),
                      yesNo(result.signerMatchesPass()));
        lines(out, ToolTexts::translate("VerifyReport", "Chain"), result.chain());
        out.attribute(ToolTexts::translate("VerifyReport", "Trusted"), yesNo(result.chainsToAnchor()));
        out.attribute(ToolTexts::translate("VerifyReport", "Valid when signed"),
                      yesNo(result.validAtSigningTime()));
        out.attribute(ToolTexts::translate("VerifyReport", "Valid now"), yesNo(result.validNow()));
    }
    return out.text();
}

// The result's property table as JSON: enumerations by name, times in ISO 8601 or null.
QJsonObject jsonReport(const Tessera::VerificationResult &result)
{
    QJsonObject object;
    const QMetaObject &meta = Tessera::VerificationResult::staticMetaObject;
    // Starting at propertyOffset() leaves out properties inherited from a base. The keys come from
    // the property table, so a property added to the result appears in the JSON with no change
    // here, and renaming one changes the output that scripts read.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i) {
        const QMetaProperty property = meta.property(i);
        const QVariant value = property.readOnGadget(&result);
        QJsonValue json;
        // Enumerations are tested first so that they come out by key name and not as numbers.
        // Unlike the text report, nothing here is translated, so the output is the same in each
        // interface language. An invalid time stays in the object as null, so its key is still
        // present.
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
    // The anchors are all added before the first pass is checked, and the one verifier then serves
    // every pass. The first file that cannot be read or yields no certificate ends the command, so
    // no pass is judged against an incomplete set.
    for (const QString &fileName : commandLine.values(QStringLiteral("trust"))) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly))
            return reportFailure(fileName, ToolTexts::translate("VerifyReport", "cannot be read"));
        if (!verifier.addTrustAnchors(file.readAll()))
            return reportFailure(
                    fileName, ToolTexts::translate("VerifyReport", "holds no certificate (PEM or DER)"));
    }
    const bool json = commandLine.isSet(QStringLiteral("json"));
    // The format passed here and the member filled in below both follow from the same flag, and
    // must stay in step. The lambda captures the verifier and the flag by reference, so it must
    // not be kept beyond this call.
    return showPasses(commandLine.operands(), json ? ReportFormat::Json : ReportFormat::Text,
                      [&](const Tessera::Pass &pass) {
                          const Tessera::VerificationResult result = verifier.verify(pass);
                          PassReport report;
                          if (json)
                              report.json = jsonReport(result);
                          else
                              report.text = textReport(result);
                          // The status belongs to this one pass; the command's own exit status is
                          // whatever showPasses() returns.
                          report.status = result.isAuthentic() ? ExitSuccess : ExitNotAuthentic;
                          return report;
                      });
}

QString authenticityText(const Tessera::Pass &pass)
{
    // A new verifier is made for each call and gets no anchors from the command line, so
    // certificates given with --trust play no part in this answer, unlike in runVerify().
    const Tessera::VerificationResult result = Tessera::PassVerifier().verify(pass);
    return result.isAuthentic()
            ? ToolTexts::translate("VerifyReport", "yes")
            : ToolTexts::translate("VerifyReport", "no, %1").arg(result.firstFailureText());
}
