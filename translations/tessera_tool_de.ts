<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>ChangesReport</name>
    <message>
        <source>none</source>
        <translation>kein Datum</translation>
    </message>
    <message>
        <source>notification</source>
        <translation>Mitteilung</translation>
    </message>
    <message>
        <source>No changes</source>
        <translation>Keine Änderungen</translation>
    </message>
    <message>
        <source>Changed fields</source>
        <translation>Geänderte Felder</translation>
    </message>
    <message>
        <source>Added fields</source>
        <translation>Hinzugefügte Felder</translation>
    </message>
    <message>
        <source>Removed fields</source>
        <translation>Entfernte Felder</translation>
    </message>
    <message>
        <source>Moved fields</source>
        <translation>Verschobene Felder</translation>
    </message>
    <message>
        <source>Pass</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>relevant date</source>
        <translation>relevantes Datum</translation>
    </message>
    <message>
        <source>expiration date</source>
        <translation>Ablaufdatum</translation>
    </message>
    <message>
        <source>voided</source>
        <translation>ungültig</translation>
    </message>
    <message>
        <source>now voided</source>
        <translation>jetzt ungültig</translation>
    </message>
    <message>
        <source>no longer voided</source>
        <translation>nicht mehr ungültig</translation>
    </message>
    <message>
        <source>locations</source>
        <translation>Orte</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>geändert</translation>
    </message>
    <message>
        <source>barcode messages</source>
        <translation>Barcode-Inhalte</translation>
    </message>
</context>
<context>
    <name>VerifyReport</name>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>none</source>
        <translation>kein Datum</translation>
    </message>
    <message>
        <source>not checked</source>
        <translation>nicht geprüft</translation>
    </message>
    <message>
        <source>absent</source>
        <translation>fehlt</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>unlesbar</translation>
    </message>
    <message>
        <source>does not match the files</source>
        <translation>passt nicht zu den Dateien</translation>
    </message>
    <message>
        <source>not checked, the files are too large in all</source>
        <translation>nicht geprüft, die Dateien sind zusammen zu groß</translation>
    </message>
    <message>
        <source>complete, every file matches</source>
        <translation>vollständig, jede Datei stimmt überein</translation>
    </message>
    <message>
        <source>%1, attached</source>
        <translation>%1, eingebettet</translation>
    </message>
    <message>
        <source>does not match manifest.json (%1)</source>
        <translation>passt nicht zu manifest.json (%1)</translation>
    </message>
    <message>
        <source>valid (%1)</source>
        <translation>gültig (%1)</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Ergebnis</translation>
    </message>
    <message>
        <source>authentic</source>
        <translation>echt</translation>
    </message>
    <message>
        <source>not authentic: %1</source>
        <translation>nicht echt: %1</translation>
    </message>
    <message>
        <source>Manifest</source>
        <translation>Manifest</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Not listed</source>
        <translation>Nicht aufgeführt</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Fehlend</translation>
    </message>
    <message>
        <source>Twice</source>
        <translation>Doppelt</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Signatur</translation>
    </message>
    <message>
        <source>Signing time</source>
        <translation>Zeitpunkt der Signatur</translation>
    </message>
    <message>
        <source>Pass type (UID)</source>
        <translation>Passtyp (UID)</translation>
    </message>
    <message>
        <source>Team (OU)</source>
        <translation>Team (OU)</translation>
    </message>
    <message>
        <source>Organisation (O)</source>
        <translation>Organisation (O)</translation>
    </message>
    <message>
        <source>Certificate valid</source>
        <translation>Zertifikat gültig</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>%1 bis %2</translation>
    </message>
    <message>
        <source>Matches pass.json</source>
        <translation>Passt zu pass.json</translation>
    </message>
    <message>
        <source>Chain</source>
        <translation>Kette</translation>
    </message>
    <message>
        <source>Trusted</source>
        <translation>Vertrauenswürdig</translation>
    </message>
    <message>
        <source>Valid when signed</source>
        <translation>Gültig bei Signatur</translation>
    </message>
    <message>
        <source>Valid now</source>
        <translation>Jetzt gültig</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>kann nicht gelesen werden</translation>
    </message>
    <message>
        <source>holds no certificate (PEM or DER)</source>
        <translation>enthält kein Zertifikat (PEM oder DER)</translation>
    </message>
    <message>
        <source>no, %1</source>
        <translation>nein, %1</translation>
    </message>
</context>
</TS>
