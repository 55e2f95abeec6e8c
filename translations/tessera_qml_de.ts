<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>LocalFile</name>
    <message>
        <source>cannot read &quot;%1&quot;: only files are read</source>
        <translation>„%1“ kann nicht gelesen werden: nur Dateien werden gelesen</translation>
    </message>
</context>
<context>
    <name>PassFolderModel</name>
    <message>
        <source>no such folder or bundle: %1</source>
        <translation>kein solcher Ordner und kein solches Bündel: %1</translation>
    </message>
</context>
<context>
    <name>PassLoader</name>
    <message>
        <source>no pass.json in the package</source>
        <translation>das Paket enthält keine pass.json</translation>
    </message>
    <message>
        <source>the URL names no member of the bundle: add its position (&quot;#0&quot;) or file name as the fragment (%1 members)</source>
        <translation>die URL nennt kein Mitglied des Bündels: geben Sie seine Position („#0“) oder seinen Dateinamen als Fragment an (%1 Mitglieder)</translation>
    </message>
    <message>
        <source>the bundle has no pass number %1</source>
        <translation>das Bündel hat keinen Pass Nummer %1</translation>
    </message>
    <message>
        <source>the bundle has no member %1</source>
        <translation>das Bündel hat kein Mitglied %1</translation>
    </message>
</context>
</TS>
