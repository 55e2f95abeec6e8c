<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Tessera::PassStore</name>
    <message>
        <source>the folder %1 cannot be created</source>
        <translation>der Ordner %1 kann nicht angelegt werden</translation>
    </message>
    <message>
        <source>the folder %1 cannot be written to</source>
        <translation>in den Ordner %1 kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>the file %1 is another program's database, not a pass store</source>
        <translation>die Datei %1 ist die Datenbank eines anderen Programms, kein Pass-Speicher</translation>
    </message>
    <message>
        <source>the pass store was written by a newer version (schema %1; this library reads up to %2)</source>
        <translation>der Pass-Speicher wurde von einer neueren Version geschrieben (Schema %1; diese Bibliothek liest bis %2)</translation>
    </message>
    <message>
        <source>the pass store's database cannot use a write-ahead log (journal mode %1)</source>
        <translation>die Datenbank des Pass-Speichers kann kein Write-Ahead-Log verwenden (Journalmodus %1)</translation>
    </message>
    <message>
        <source>the package is larger than %1 MiB</source>
        <translation>das Paket ist größer als %1 MiB</translation>
    </message>
    <message>
        <source>the pass has no passTypeIdentifier</source>
        <translation>der Pass hat keinen passTypeIdentifier</translation>
    </message>
    <message>
        <source>the pass has no serialNumber</source>
        <translation>der Pass hat keine serialNumber</translation>
    </message>
    <message>
        <source>the pass numbered %1 was removed while it was updated</source>
        <translation>der Pass Nummer %1 wurde während seiner Aktualisierung entfernt</translation>
    </message>
    <message>
        <source>the stored pass is authentic and its update is not: %1</source>
        <translation>der gespeicherte Pass ist echt, seine Aktualisierung nicht: %1</translation>
    </message>
    <message>
        <source>no such pass is stored</source>
        <translation>kein solcher Pass gespeichert</translation>
    </message>
    <message>
        <source>no folder was given</source>
        <translation>es wurde kein Ordner angegeben</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>Datei nicht vorhanden</translation>
    </message>
    <message>
        <source>is a directory, not a pass package</source>
        <translation>ist ein Ordner, kein Pass-Paket</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>kann nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>the stored package does not open: %1</source>
        <translation>das gespeicherte Paket lässt sich nicht öffnen: %1</translation>
    </message>
    <message>
        <source>the pass numbered %1 has no previous version</source>
        <translation>der Pass Nummer %1 hat keine vorherige Version</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>%1 kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>the pass store's database is damaged: %1</source>
        <translation>die Datenbank des Pass-Speichers ist beschädigt: %1</translation>
    </message>
</context>
<context>
    <name>Tessera::PassStoreUpdater</name>
    <message>
        <source>the update was canceled</source>
        <translation>die Aktualisierung wurde abgebrochen</translation>
    </message>
    <message>
        <source>the pass is not updatable</source>
        <translation>der Pass lässt sich nicht aktualisieren</translation>
    </message>
</context>
</TS>
