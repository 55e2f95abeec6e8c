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
</TS>
