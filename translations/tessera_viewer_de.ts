<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>Main</name>
    <message>
        <source>%1 – Passes</source>
        <translation>%1 – Pässe</translation>
    </message>
    <message>
        <source>Passes</source>
        <translation>Pässe</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Öffnen …</translation>
    </message>
    <message>
        <source>Suggested now</source>
        <translation>Jetzt vorgeschlagen</translation>
    </message>
    <message>
        <source>All passes</source>
        <translation>Alle Pässe</translation>
    </message>
    <message>
        <source>Voided · %1</source>
        <translation>Ungültig · %1</translation>
    </message>
    <message>
        <source>Expired · %1</source>
        <translation>Abgelaufen · %1</translation>
    </message>
    <message>
        <source>The passes cannot be read: %1</source>
        <translation>Die Pässe können nicht gelesen werden: %1</translation>
    </message>
    <message>
        <source>Open a pass (.pkpass) to keep it here.</source>
        <translation>Öffnen Sie einen Pass (.pkpass), um ihn hier aufzubewahren.</translation>
    </message>
    <message>
        <source>Front</source>
        <translation>Vorderseite</translation>
    </message>
    <message>
        <source>Turn over</source>
        <translation>Umdrehen</translation>
    </message>
    <message>
        <source>Show barcode</source>
        <translation>Barcode zeigen</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Entfernen</translation>
    </message>
</context>
<context>
    <name>Viewer</name>
    <message>
        <source>Open passes</source>
        <translation>Pässe öffnen</translation>
    </message>
    <message>
        <source>Passes (*.pkpass *.pkpasses)</source>
        <translation>Pässe (*.pkpass *.pkpasses)</translation>
    </message>
    <message>
        <source>Shows and keeps wallet passes.</source>
        <translation>Zeigt Wallet-Pässe und bewahrt sie auf.</translation>
    </message>
    <message>
        <source>Write the window to &lt;file&gt; and quit.</source>
        <translation>Das Fenster in &lt;Datei&gt; schreiben und beenden.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>Datei</translation>
    </message>
    <message>
        <source>Keep the passes in &lt;dir&gt; instead of the store Tessera&apos;s programs share.</source>
        <translation>Die Pässe in &lt;Ordner&gt; aufbewahren statt im gemeinsamen Pass-Speicher der Tessera-Programme.</translation>
    </message>
    <message>
        <source>dir</source>
        <translation>Ordner</translation>
    </message>
    <message>
        <source>Pass packages or bundles to add and open, as paths or file:// URIs.</source>
        <translation>Hinzuzufügende und zu öffnende Pass-Pakete oder -Bündel, als Pfade oder file://-URIs.</translation>
    </message>
    <message>
        <source>[files...]</source>
        <translation>[Dateien …]</translation>
    </message>
</context>
</TS>
