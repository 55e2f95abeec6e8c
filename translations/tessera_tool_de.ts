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
    <name>IcsCommand</name>
    <message>
        <source>the pass gives no date to make an event of</source>
        <translation>der Pass nennt kein Datum, aus dem sich ein Termin machen ließe</translation>
    </message>
</context>
<context>
    <name>ImageCommand</name>
    <message>
        <source>%1 or %2</source>
        <translation>%1 oder %2</translation>
    </message>
    <message>
        <source>unknown image name &quot;%1&quot;; the names are icon, logo, strip, background, footer and thumbnail</source>
        <translation>unbekannter Bildname „%1“; die Namen sind icon, logo, strip, background, footer und thumbnail</translation>
    </message>
    <message>
        <source>cannot tell which image format to write from &quot;%1&quot;; name a %2 file, or a folder</source>
        <translation>aus „%1“ geht kein Bildformat hervor; nennen Sie eine Datei %2 oder einen Ordner</translation>
    </message>
    <message>
        <source>the pass has no %1 image</source>
        <translation>der Pass hat kein Bild %1</translation>
    </message>
    <message>
        <source>no %1 image that loads at device pixel ratio %2 or below</source>
        <translation>kein Bild %1, das sich bei einem Pixelverhältnis von %2 oder darunter laden lässt</translation>
    </message>
    <message>
        <source>cannot encode the image as %1: %2</source>
        <translation>das Bild kann nicht als %1 kodiert werden: %2</translation>
    </message>
    <message>
        <source>%1: %2x%3 pixels, device pixel ratio %4, written to %5</source>
        <translation>%1: %2×%3 Pixel, Pixelverhältnis %4, geschrieben nach %5</translation>
    </message>
    <message>
        <source>image needs --output FILE (or --output - for standard output)</source>
        <translation>image braucht --output DATEI (oder --output - für die Standardausgabe)</translation>
    </message>
</context>
<context>
    <name>Output</name>
    <message>
        <source>standard output</source>
        <translation>Standardausgabe</translation>
    </message>
    <message>
        <source>write failed</source>
        <translation>Schreiben fehlgeschlagen</translation>
    </message>
    <message>
        <source>refusing to write %1 to a terminal; redirect standard output or name a file with --output</source>
        <translation>%1 wird nicht auf ein Terminal geschrieben; leiten Sie die Standardausgabe um oder nennen Sie mit --output eine Datei</translation>
    </message>
    <message>
        <source>larger than %1 MiB, too large for a pass package</source>
        <translation>größer als %1 MiB, zu groß für ein Pass-Paket</translation>
    </message>
    <message>
        <source>read failed</source>
        <translation>Lesen fehlgeschlagen</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>Standardeingabe</translation>
    </message>
    <message>
        <source>pass.json has trailing commas; read as if they were not there</source>
        <translation>pass.json hat überzählige Kommas; gelesen, als stünden sie nicht da</translation>
    </message>
</context>
<context>
    <name>RenderCommand</name>
    <message>
        <source>render needs -o FILE ending in .png or .pdf, or -o - for PNG on standard output</source>
        <translation>render braucht -o DATEI mit der Endung .png oder .pdf, oder -o - für PNG auf der Standardausgabe</translation>
    </message>
    <message>
        <source>render writes .png or .pdf, not &quot;%1&quot;</source>
        <translation>render schreibt .png oder .pdf, nicht „%1“</translation>
    </message>
    <message>
        <source>--back is for PNG output; the PDF holds both sides</source>
        <translation>--back gilt für PNG; das PDF enthält beide Seiten</translation>
    </message>
    <message>
        <source>cannot write the PDF</source>
        <translation>das PDF kann nicht geschrieben werden</translation>
    </message>
    <message>
        <source>cannot encode the card as PNG: %1</source>
        <translation>die Karte kann nicht als PNG kodiert werden: %1</translation>
    </message>
</context>
<context>
    <name>StoreCommand</name>
    <message>
        <source>--store wants a folder</source>
        <translation>--store verlangt einen Ordner</translation>
    </message>
    <message>
        <source>the system names no data folder for the shared store; name a folder with --store</source>
        <translation>das System nennt keinen Datenordner für den gemeinsamen Speicher; nennen Sie mit --store einen Ordner</translation>
    </message>
    <message>
        <source>a pass number (ID) is a whole number above 0, as store list shows, not &quot;%1&quot;</source>
        <translation>eine Passnummer (ID) ist eine ganze Zahl über 0, wie store list sie zeigt, nicht „%1“</translation>
    </message>
    <message>
        <source>pass %1</source>
        <translation>Pass %1</translation>
    </message>
    <message>
        <source>not in the store %1</source>
        <translation>nicht im Speicher %1</translation>
    </message>
    <message>
        <source>added</source>
        <translation>hinzugefügt</translation>
    </message>
    <message>
        <source>replaced</source>
        <translation>ersetzt</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>unverändert</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>abgelehnt</translation>
    </message>
    <message>
        <source>expired</source>
        <translation>abgelaufen</translation>
    </message>
    <message>
        <source>voided</source>
        <translation>ungültig</translation>
    </message>
    <message>
        <source>not authentic</source>
        <translation>nicht echt</translation>
    </message>
    <message>
        <source>--at wants a time in ISO 8601 such as 2025-06-14T07:00:00+01:00, not &quot;%1&quot;</source>
        <translation>--at verlangt eine Zeit in ISO 8601 wie 2025-06-14T07:00:00+01:00, nicht „%1“</translation>
    </message>
    <message>
        <source>--near wants LAT,LON in degrees (-90 to 90, -180 to 180) such as 38.77,-9.13, not &quot;%1&quot;</source>
        <translation>--near verlangt BREITE,LÄNGE in Grad (-90 bis 90, -180 bis 180) wie 38.77,-9.13, nicht „%1“</translation>
    </message>
    <message>
        <source>date</source>
        <translation>Datum</translation>
    </message>
    <message>
        <source>interval</source>
        <translation>Zeitraum</translation>
    </message>
    <message>
        <source>location</source>
        <translation>Ort</translation>
    </message>
    <message>
        <source>updated</source>
        <translation>aktualisiert</translation>
    </message>
    <message>
        <source>not modified</source>
        <translation>unverändert</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fehlgeschlagen</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>übersprungen</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Stil</translation>
    </message>
    <message>
        <source>Organisation</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Relevant date</source>
        <translation>Relevantes Datum</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>Merkmale</translation>
    </message>
    <message>
        <source>Store ID</source>
        <translation>Speicher-ID</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Hinzugefügt</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Geändert</translation>
    </message>
    <message>
        <source>Previous version</source>
        <translation>Vorige Version</translation>
    </message>
    <message>
        <source>kept</source>
        <translation>aufbewahrt</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Größe</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 Byte</translation>
    </message>
    <message>
        <source>SHA-256</source>
        <translation>SHA-256</translation>
    </message>
    <message>
        <source>Authentic when added</source>
        <translation>Beim Hinzufügen echt</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no, %1</source>
        <translation>nein, %1</translation>
    </message>
    <message>
        <source>a package</source>
        <translation>ein Paket</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>entfernt</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Grund</translation>
    </message>
    <message>
        <source>Date or distance</source>
        <translation>Datum oder Entfernung</translation>
    </message>
    <message>
        <source>Pass</source>
        <translation>Pass</translation>
    </message>
    <message>
        <source>Relevant text</source>
        <translation>Relevanter Text</translation>
    </message>
    <message>
        <source>cannot be updated: it has no web service address or no authentication token</source>
        <translation>kann nicht aktualisiert werden: er hat keine Webdienst-Adresse oder kein Authentifizierungstoken</translation>
    </message>
    <message>
        <source>not asked before %1, as it last failed: %2</source>
        <translation>vor %1 nicht angefragt, da es zuletzt fehlschlug: %2</translation>
    </message>
</context>
<context>
    <name>Summary</name>
    <message>
        <source>no pass in the bundle opens</source>
        <translation>kein Pass des Bündels lässt sich öffnen</translation>
    </message>
    <message>
        <source>Pass %1 of %2</source>
        <translation>Pass %1 von %2</translation>
    </message>
    <message>
        <source>boarding pass (transit type %1)</source>
        <translation>Bordkarte (Verkehrsmittel %1)</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(keine Angabe)</translation>
    </message>
    <message>
        <source>change message: %1</source>
        <translation>Änderungsmitteilung: %1</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>ja</translation>
    </message>
    <message>
        <source>no</source>
        <translation>nein</translation>
    </message>
    <message>
        <source>Semantic tags</source>
        <translation>Semantische Angaben</translation>
    </message>
    <message>
        <source>Barcodes</source>
        <translation>Barcodes</translation>
    </message>
    <message>
        <source>alternative text: %1</source>
        <translation>Alternativtext: %1</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>Orte</translation>
    </message>
    <message>
        <source>, altitude %1 m</source>
        <translation>, Höhe %1 m</translation>
    </message>
    <message>
        <source>none</source>
        <translation>keine</translation>
    </message>
    <message>
        <source>present, but none loads</source>
        <translation>vorhanden, aber keine lässt sich laden</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Stil</translation>
    </message>
    <message>
        <source>Organisation</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Beschreibung</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Seriennummer</translation>
    </message>
    <message>
        <source>Pass type identifier</source>
        <translation>Passtyp-Kennung</translation>
    </message>
    <message>
        <source>Authentic</source>
        <translation>Echt</translation>
    </message>
    <message>
        <source>Grouping identifier</source>
        <translation>Gruppierungskennung</translation>
    </message>
    <message>
        <source>Relevant date</source>
        <translation>Relevantes Datum</translation>
    </message>
    <message>
        <source>Expiration date</source>
        <translation>Ablaufdatum</translation>
    </message>
    <message>
        <source>Voided</source>
        <translation>Ungültig</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>voided: no longer valid</source>
        <translation>ungültig gemacht: nicht mehr gültig</translation>
    </message>
    <message>
        <source>expired: no longer valid</source>
        <translation>abgelaufen: nicht mehr gültig</translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation>Hintergrundfarbe</translation>
    </message>
    <message>
        <source>Foreground colour</source>
        <translation>Vordergrundfarbe</translation>
    </message>
    <message>
        <source>Label colour</source>
        <translation>Farbe der Beschriftungen</translation>
    </message>
    <message>
        <source>Logo text</source>
        <translation>Logotext</translation>
    </message>
    <message>
        <source>Web service</source>
        <translation>Webdienst</translation>
    </message>
    <message>
        <source>Authentication token</source>
        <translation>Authentifizierungstoken</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>nicht gesetzt</translation>
    </message>
    <message>
        <source>set (not shown)</source>
        <translation>gesetzt (nicht gezeigt)</translation>
    </message>
    <message>
        <source>Header fields</source>
        <translation>Kopfzeilenfelder</translation>
    </message>
    <message>
        <source>Primary fields</source>
        <translation>Hauptfelder</translation>
    </message>
    <message>
        <source>Secondary fields</source>
        <translation>Nebenfelder</translation>
    </message>
    <message>
        <source>Auxiliary fields</source>
        <translation>Zusatzfelder</translation>
    </message>
    <message>
        <source>Additional info fields</source>
        <translation>Felder mit weiteren Angaben</translation>
    </message>
    <message>
        <source>Back fields</source>
        <translation>Felder der Rückseite</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Bilder</translation>
    </message>
    <message>
        <source>boarding pass</source>
        <translation>Bordkarte</translation>
    </message>
    <message>
        <source>coupon</source>
        <translation>Gutschein</translation>
    </message>
    <message>
        <source>event ticket</source>
        <translation>Eintrittskarte</translation>
    </message>
    <message>
        <source>generic</source>
        <translation>allgemein</translation>
    </message>
    <message>
        <source>store card</source>
        <translation>Kundenkarte</translation>
    </message>
</context>
<context>
    <name>ToolHelp</name>
    <message>
        <source>Translations and dates in the language &lt;tag&gt;
(such as de or fr-CH) instead of the user&apos;s.</source>
        <translation>Übersetzungen und Daten in der Sprache &lt;tag&gt; (etwa
de oder fr-CH) statt in der des Benutzers.</translation>
    </message>
    <message>
        <source>The device pixel ratio: 1, 2 or 3 (default 1).
image picks the picture made for it, render
draws the card at that scale.</source>
        <translation>Das Pixelverhältnis des Geräts: 1, 2 oder 3
(Vorgabe 1). image wählt das dafür gemachte Bild,
render zeichnet die Karte in diesem Maßstab.</translation>
    </message>
    <message>
        <source>Where to write: a file, its format after its
extension, or - for PNG on standard output
(never a terminal); for image also a folder,
to write into under the entry&apos;s name; for store
export the package as it was added; for update
the new package.</source>
        <translation>Wohin geschrieben wird: eine Datei, ihr Format
nach ihrer Endung, oder - für PNG auf der
Standardausgabe (nie ein Terminal); für image auch
ein Ordner, in den unter dem Namen des Eintrags
geschrieben wird; für store export das Paket, wie
es hinzugefügt wurde; für update das neue Paket.</translation>
    </message>
    <message>
        <source>The back of the card instead of the front
(PNG only; the PDF holds both sides).</source>
        <translation>Die Rückseite der Karte statt der Vorderseite (nur
PNG; das PDF enthält beide Seiten).</translation>
    </message>
    <message>
        <source>Also trust the certificates in &lt;file&gt; (PEM or
DER) as signers of passes; repeatable.</source>
        <translation>Auch den Zertifikaten in &lt;file&gt; (PEM oder DER) als
Unterzeichnern von Pässen vertrauen; wiederholbar.</translation>
    </message>
    <message>
        <source>Also trust the certificate authorities in
&lt;file&gt; (PEM) for a web service&apos;s HTTPS;
repeatable.</source>
        <translation>Auch den Zertifizierungsstellen in &lt;file&gt; (PEM)
für das HTTPS eines Webdienstes vertrauen;
wiederholbar.</translation>
    </message>
    <message>
        <source>Allow a web service on plain HTTP, at a
loopback address only (a test server).</source>
        <translation>Einen Webdienst über einfaches HTTP erlauben, nur
an einer Loopback-Adresse (ein Testserver).</translation>
    </message>
    <message>
        <source>verify: the verdict as JSON; store list: the
passes as one JSON array; update: one object;
store update: one array.</source>
        <translation>verify: das Urteil als JSON; store list: die Pässe
als ein JSON-Array; update: ein Objekt; store
update: ein Array.</translation>
    </message>
    <message>
        <source>The store in the folder &lt;dir&gt; instead of the
shared one of Tessera&apos;s programs (tessera/passes
in the user&apos;s data folder).</source>
        <translation>Der Speicher im Ordner &lt;dir&gt; statt des gemeinsamen
der Tessera-Programme (tessera/passes im
Datenordner des Benutzers).</translation>
    </message>
    <message>
        <source>The time to judge relevance at, in ISO 8601
(2025-06-14T07:00:00+01:00; local time without
an offset) instead of now.</source>
        <translation>Der Zeitpunkt, zu dem die Relevanz beurteilt wird,
in ISO 8601 (2025-06-14T07:00:00+01:00; ohne
Versatz Ortszeit) statt jetzt.</translation>
    </message>
    <message>
        <source>The position to judge relevance at, in degrees
(38.77,-9.13); without it by dates only.</source>
        <translation>Der Standort, an dem die Relevanz beurteilt wird,
in Grad (38.77,-9.13); ohne ihn nur nach Daten.</translation>
    </message>
    <message>
        <source>This help; after a command, the command&apos;s.</source>
        <translation>Diese Hilfe; nach einem Befehl die des Befehls.</translation>
    </message>
    <message>
        <source>The tool&apos;s version.</source>
        <translation>Die Version des Werkzeugs.</translation>
    </message>
    <message>
        <source>A FILE of - reads the package from standard input (at most %1 MiB); put --
before a file name that starts with a dash.</source>
        <translation>Eine DATEI - liest das Paket von der Standardeingabe (höchstens %1 MiB); setzen
Sie -- vor einen Dateinamen, der mit einem Bindestrich beginnt.</translation>
    </message>
    <message>
        <source>Exit status: 0 on success, 1 if a file is no readable pass or the output
failed, 2 for a wrong command line, 3 when verify finds a pass not authentic;
for store also 1 when the store cannot be used or has no pass of that ID;
for update 1 when the web service failed or its new package was refused.</source>
        <translation>Rückgabewert: 0 bei Erfolg, 1, wenn eine Datei kein lesbarer Pass ist oder die
Ausgabe fehlschlug, 2 bei einer falschen Befehlszeile, 3, wenn verify einen
Pass nicht echt findet; bei store auch 1, wenn der Speicher nicht nutzbar ist
oder keinen Pass dieser ID hat; bei update 1, wenn der Webdienst fehlschlug
oder sein neues Paket abgelehnt wurde.</translation>
    </message>
    <message>
        <source>Its options:</source>
        <translation>Seine Optionen:</translation>
    </message>
    <message>
        <source>Usage: tessera COMMAND [OPTIONS] ARGUMENTS...</source>
        <translation>Aufruf: tessera BEFEHL [OPTIONEN] ARGUMENTE …</translation>
    </message>
    <message>
        <source>Shows what pass packages (.pkpass) and bundles of them (.pkpasses) hold.</source>
        <translation>Zeigt, was Pass-Pakete (.pkpass) und Bündel davon (.pkpasses) enthalten.</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Befehle:</translation>
    </message>
    <message>
        <source>Options (--lang, --help and --version go with every command):</source>
        <translation>Optionen (--lang, --help und --version gehen mit jedem Befehl):</translation>
    </message>
    <message>
        <source>Usage: tessera %1 [OPTIONS]</source>
        <translation>Aufruf: tessera %1 [OPTIONEN]</translation>
    </message>
    <message>
        <source>Actions:</source>
        <translation>Aktionen:</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Optionen:</translation>
    </message>
    <message>
        <source>a file</source>
        <translation>eine Datei</translation>
    </message>
    <message>
        <source>a pass number (ID)</source>
        <translation>eine Passnummer (ID)</translation>
    </message>
    <message>
        <source>A summary of each pass for a person to read;
for a bundle (.pkpasses), of each of its passes.</source>
        <translation>Eine Zusammenfassung jedes Passes für Menschen;
bei einem Bündel (.pkpasses) jedes seiner Pässe.</translation>
    </message>
    <message>
        <source>Each pass&apos;s properties as a JSON object; for a
bundle {&quot;passes&quot;: [...], &quot;failures&quot;: [...]};
for several files one array of those.</source>
        <translation>Die Eigenschaften jedes Passes als JSON-Objekt;
bei einem Bündel {&quot;passes&quot;: [...], &quot;failures&quot;:
[...]}; bei mehreren Dateien ein Array davon.</translation>
    </message>
    <message>
        <source>a file and an image name</source>
        <translation>eine Datei und einen Bildnamen</translation>
    </message>
    <message>
        <source>Writes the image NAME (icon, logo, strip,
background, footer or thumbnail) that the pass
chooses for the device pixel ratio.</source>
        <translation>Schreibt das Bild NAME (icon, logo, strip,
background, footer oder thumbnail), das der Pass
für das Pixelverhältnis wählt.</translation>
    </message>
    <message>
        <source>Draws the card: OUT.png (or -) the front, or
with --back the back; OUT.pdf both sides on
one page.</source>
        <translation>Zeichnet die Karte: OUT.png (oder -) die
Vorderseite, mit --back die Rückseite; OUT.pdf
beide Seiten auf einer Seite.</translation>
    </message>
    <message>
        <source>Whether each pass is authentic: its manifest,
its signature and the signer&apos;s certificates.</source>
        <translation>Ob jeder Pass echt ist: sein Manifest, seine
Signatur und die Zertifikate des Unterzeichners.</translation>
    </message>
    <message>
        <source>two files</source>
        <translation>zwei Dateien</translation>
    </message>
    <message>
        <source>What changed from the pass OLD to the pass NEW:
field values, with the notifications a wallet
shows, fields added, removed or moved, dates,
voided, locations and barcode messages. Exits
with 0 when both opened, changed or not.</source>
        <translation>Was sich vom Pass OLD zum Pass NEW geändert hat:
Feldwerte mit den Mitteilungen, die eine Wallet
zeigt, hinzugefügte, entfernte oder verschobene
Felder, Daten, Ungültigkeit, Orte und
Barcode-Nachrichten. Endet mit 0, wenn sich beide
öffnen ließen, geändert oder nicht.</translation>
    </message>
    <message>
        <source>The pass&apos;s events as iCalendar (.ics): its event,
its journey or its relevant dates, to standard
output or written whole to OUT. Exits with 1
when the pass gives no date.</source>
        <translation>Die Termine des Passes als iCalendar (.ics): seine
Veranstaltung, seine Reise oder seine relevanten
Daten, auf die Standardausgabe oder vollständig
nach OUT geschrieben. Endet mit 1, wenn der Pass
kein Datum nennt.</translation>
    </message>
    <message>
        <source>Asks the pass&apos;s web service for its latest
version: not modified, or updated with what
changed, the new package written whole to NEW
(nothing without -o). Exits with 1 when the
service fails or its package is refused.</source>
        <translation>Fragt den Webdienst des Passes nach seiner
neuesten Version: unverändert oder aktualisiert
mit den Änderungen, das neue Paket vollständig
nach NEW geschrieben (ohne -o nichts). Endet mit
1, wenn der Dienst fehlschlägt oder sein Paket
abgelehnt wird.</translation>
    </message>
    <message>
        <source>The passes kept in a store: the shared store of
Tessera&apos;s programs, or the folder of --store.</source>
        <translation>Die in einem Speicher aufbewahrten Pässe: dem
gemeinsamen Speicher der Tessera-Programme oder
dem Ordner von --store.</translation>
    </message>
    <message>
        <source>Adds each pass, or each pass of a bundle: one
line each, added, replaced, unchanged or
refused, with its ID or the reason.</source>
        <translation>Fügt jeden Pass hinzu, oder jeden Pass eines
Bündels: je eine Zeile, hinzugefügt, ersetzt,
unverändert oder abgelehnt, mit seiner ID oder dem
Grund.</translation>
    </message>
    <message>
        <source>The passes in the store&apos;s order: ID, style,
organisation, description, relevant date, and
expired, voided or not authentic.</source>
        <translation>Die Pässe in der Reihenfolge des Speichers: ID,
Stil, Organisation, Beschreibung, relevantes
Datum, und abgelaufen, ungültig oder nicht echt.</translation>
    </message>
    <message>
        <source>What the store keeps of the pass, then the pass
as show writes it.</source>
        <translation>Was der Speicher vom Pass aufbewahrt, dann den
Pass, wie show ihn schreibt.</translation>
    </message>
    <message>
        <source>Writes the package exactly as it was added.</source>
        <translation>Schreibt das Paket genau so, wie es hinzugefügt
wurde.</translation>
    </message>
    <message>
        <source>Removes the pass, with its previous version.</source>
        <translation>Entfernt den Pass samt seiner vorigen Version.</translation>
    </message>
    <message>
        <source>The passes to suggest now (or --at) and here
(--near), the most pressing first: why, the
date or distance, the relevant text.</source>
        <translation>Die Pässe, die jetzt (oder zu --at) und hier
(--near) vorzuschlagen sind, die dringendsten
zuerst: warum, das Datum oder die Entfernung, der
relevante Text.</translation>
    </message>
    <message>
        <source>Asks the web service of the pass ID, or of
each updatable pass, for its latest version and
stores it: one line each, updated with its
notifications, not modified, failed or skipped
with the reason.</source>
        <translation>Fragt den Webdienst des Passes ID, oder jedes
aktualisierbaren Passes, nach seiner neuesten
Version und speichert sie: je eine Zeile,
aktualisiert mit seinen Mitteilungen, unverändert,
fehlgeschlagen oder übersprungen mit dem Grund.</translation>
    </message>
</context>
<context>
    <name>UpdateCommand</name>
    <message>
        <source>--ca: cannot read %1: %2</source>
        <translation>--ca: %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>--ca: %1 holds no PEM certificate</source>
        <translation>--ca: %1 enthält kein PEM-Zertifikat</translation>
    </message>
    <message>
        <source>--trust: cannot read %1: %2</source>
        <translation>--trust: %1 kann nicht gelesen werden: %2</translation>
    </message>
    <message>
        <source>--trust: %1 holds no certificate (PEM or DER)</source>
        <translation>--trust: %1 enthält kein Zertifikat (PEM oder DER)</translation>
    </message>
    <message>
        <source>not modified</source>
        <translation>unverändert</translation>
    </message>
    <message>
        <source>updated (not written: no --output)</source>
        <translation>aktualisiert (nicht geschrieben: kein --output)</translation>
    </message>
    <message>
        <source>updated, written to %1</source>
        <translation>aktualisiert, geschrieben nach %1</translation>
    </message>
    <message>
        <source>update writes the new package to a file: --output FILE</source>
        <translation>update schreibt das neue Paket in eine Datei: --output DATEI</translation>
    </message>
    <message>
        <source>the service did not answer the fetch of a pass</source>
        <translation>der Dienst beantwortete den Abruf eines Passes nicht</translation>
    </message>
    <message>
        <source>the new package does not open</source>
        <translation>das neue Paket lässt sich nicht öffnen</translation>
    </message>
</context>
<context>
    <name>UsageError</name>
    <message>
        <source>Try &apos;%1&apos; for more information.</source>
        <translation>Mehr erfahren Sie mit „%1“.</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>kein Befehl angegeben</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>unbekannter Befehl „%1“</translation>
    </message>
    <message>
        <source>%1 needs an action: %2 or %3</source>
        <translation>%1 braucht eine Aktion: %2 oder %3</translation>
    </message>
    <message>
        <source>unknown %1 action &quot;%2&quot;</source>
        <translation>unbekannte Aktion „%2“ von %1</translation>
    </message>
    <message>
        <source>%1 has no option --%2</source>
        <translation>%1 hat keine Option --%2</translation>
    </message>
    <message>
        <source>%1 needs %2</source>
        <translation>%1 braucht %2</translation>
    </message>
    <message>
        <source>too many arguments for %1</source>
        <translation>zu viele Argumente für %1</translation>
    </message>
    <message>
        <source>standard input (-) can be read only once</source>
        <translation>die Standardeingabe (-) kann nur einmal gelesen werden</translation>
    </message>
    <message>
        <source>--ratio wants 1, 2 or 3, not &quot;%1&quot;</source>
        <translation>--ratio verlangt 1, 2 oder 3, nicht „%1“</translation>
    </message>
    <message>
        <source>unknown language tag &quot;%1&quot;</source>
        <translation>unbekanntes Sprachkürzel „%1“</translation>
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
