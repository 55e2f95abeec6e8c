<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Tessera::PassBundle</name>
    <message>
        <source>damaged ZIP archive</source>
        <translation>beschädigtes ZIP-Archiv</translation>
    </message>
    <message>
        <source>not a ZIP archive</source>
        <translation>kein ZIP-Archiv</translation>
    </message>
    <message>
        <source>more than %1 passes in the bundle</source>
        <translation>mehr als %1 Pässe im Bündel</translation>
    </message>
    <message>
        <source>no .pkpass package in the bundle</source>
        <translation>kein .pkpass-Paket im Bündel</translation>
    </message>
    <message>
        <source>larger than %1 MiB</source>
        <translation>größer als %1 MiB</translation>
    </message>
    <message>
        <source>the bundle's passes together exceed %1 MiB</source>
        <translation>die Pässe des Bündels sind zusammen größer als %1 MiB</translation>
    </message>
    <message>
        <source>damaged ZIP archive: the member fails its checks</source>
        <translation>beschädigtes ZIP-Archiv: der Eintrag besteht die Prüfung nicht</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>Datei nicht vorhanden</translation>
    </message>
    <message>
        <source>is a directory, not a bundle of passes</source>
        <translation>ist ein Ordner, kein Bündel von Pässen</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>kann nicht gelesen werden</translation>
    </message>
</context>
<context>
    <name>Tessera::PassReader</name>
    <message>
        <source>no such file</source>
        <translation>Datei nicht vorhanden</translation>
    </message>
    <message>
        <source>is a directory, not a pass package</source>
        <translation>ist ein Ordner, kein Pass-Paket</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>Zugriff verweigert</translation>
    </message>
    <message>
        <source>damaged ZIP archive</source>
        <translation>beschädigtes ZIP-Archiv</translation>
    </message>
    <message>
        <source>not a ZIP archive</source>
        <translation>kein ZIP-Archiv</translation>
    </message>
    <message>
        <source>no pass.json in the package</source>
        <translation>keine pass.json im Paket</translation>
    </message>
    <message>
        <source>pass.json is larger than %1 MiB</source>
        <translation>pass.json ist größer als %1 MiB</translation>
    </message>
    <message>
        <source>damaged ZIP archive: pass.json fails its checks</source>
        <translation>beschädigtes ZIP-Archiv: pass.json besteht die Prüfung nicht</translation>
    </message>
    <message>
        <source>pass.json is not valid JSON: a comment at byte %1, which JSON does not allow</source>
        <translation>pass.json ist kein gültiges JSON: ein Kommentar bei Byte %1, den JSON nicht zulässt</translation>
    </message>
    <message>
        <source>pass.json is not valid JSON: %1 at byte %2</source>
        <translation>pass.json ist kein gültiges JSON: %1 bei Byte %2</translation>
    </message>
    <message>
        <source>unsupported format version %1</source>
        <translation>nicht unterstützte Formatversion %1</translation>
    </message>
    <message>
        <source>pass.json names no pass style (boardingPass, coupon, eventTicket, generic or storeCard)</source>
        <translation>pass.json nennt keine Passart (boardingPass, coupon, eventTicket, generic oder storeCard)</translation>
    </message>
</context>
<context>
    <name>Tessera::VerificationResult</name>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 und %2 weitere</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>nicht geprüft</translation>
    </message>
    <message>
        <source>the package cannot be read as a pass</source>
        <translation>das Paket lässt sich nicht als Pass lesen</translation>
    </message>
    <message>
        <source>the package has no manifest.json</source>
        <translation>das Paket enthält keine manifest.json</translation>
    </message>
    <message>
        <source>manifest.json is not a JSON object of file names and digests</source>
        <translation>manifest.json ist kein JSON-Objekt aus Dateinamen und Prüfsummen</translation>
    </message>
    <message>
        <source>changed: %1</source>
        <translation>geändert: %1</translation>
    </message>
    <message>
        <source>not listed: %1</source>
        <translation>nicht aufgeführt: %1</translation>
    </message>
    <message>
        <source>missing: %1</source>
        <translation>fehlend: %1</translation>
    </message>
    <message>
        <source>twice: %1</source>
        <translation>doppelt: %1</translation>
    </message>
    <message>
        <source>the manifest does not match the files (%1)</source>
        <translation>das Manifest passt nicht zu den Dateien (%1)</translation>
    </message>
    <message>
        <source>the files are too large in all to verify</source>
        <translation>die Dateien sind zusammen zu groß für eine Prüfung</translation>
    </message>
    <message>
        <source>the package has no signature</source>
        <translation>das Paket hat keine Signatur</translation>
    </message>
    <message>
        <source>the signature is not a readable CMS signature with its signer's certificate</source>
        <translation>die Signatur ist keine lesbare CMS-Signatur mit dem Zertifikat ihres Unterzeichners</translation>
    </message>
    <message>
        <source>the signature does not match manifest.json</source>
        <translation>die Signatur passt nicht zu manifest.json</translation>
    </message>
    <message>
        <source>the signer's certificate does not chain to a trusted authority</source>
        <translation>das Zertifikat des Unterzeichners führt zu keiner vertrauenswürdigen Zertifizierungsstelle</translation>
    </message>
    <message>
        <source>a certificate of the chain was not valid at the signing time (%1)</source>
        <translation>ein Zertifikat der Kette war zum Zeitpunkt der Signatur nicht gültig (%1)</translation>
    </message>
    <message>
        <source>a certificate of the chain was not valid at the signing time</source>
        <translation>ein Zertifikat der Kette war zum Zeitpunkt der Signatur nicht gültig</translation>
    </message>
    <message>
        <source>the signer's certificate is for pass type "%1" of team "%2", not the identifiers in pass.json</source>
        <translation>das Zertifikat des Unterzeichners gilt für den Passtyp „%1“ des Teams „%2“, nicht für die Kennungen in pass.json</translation>
    </message>
</context>
</TS>
