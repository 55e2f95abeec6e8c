<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en">
<context>
    <name>Tessera::PassWebService</name>
    <message>
        <source>no web service address</source>
        <translation>keine Webdienst-Adresse</translation>
    </message>
    <message>
        <source>no authentication token</source>
        <translation>kein Authentifizierungstoken</translation>
    </message>
    <message>
        <source>no pass type identifier</source>
        <translation>keine Passtyp-Kennung</translation>
    </message>
    <message>
        <source>no serial number</source>
        <translation>keine Seriennummer</translation>
    </message>
    <message>
        <source>the pass has %1</source>
        <translation>der Pass hat %1</translation>
    </message>
    <message>
        <source>the web service address is not an absolute URL with a host</source>
        <translation>die Webdienst-Adresse ist keine absolute URL mit Host</translation>
    </message>
    <message>
        <source>the web service is plain HTTP, which is not allowed</source>
        <translation>der Webdienst nutzt unverschlüsseltes HTTP, das nicht erlaubt ist</translation>
    </message>
    <message>
        <source>the web service is plain HTTP, which is used for a loopback address only</source>
        <translation>der Webdienst nutzt unverschlüsseltes HTTP, das nur für eine Loopback-Adresse verwendet wird</translation>
    </message>
    <message>
        <source>the web service address is not HTTPS</source>
        <translation>die Webdienst-Adresse ist kein HTTPS</translation>
    </message>
    <message>
        <source>the pass type identifier or serial number cannot be a path segment</source>
        <translation>die Passtyp-Kennung oder die Seriennummer kann kein Pfadsegment sein</translation>
    </message>
    <message>
        <source>the authentication token holds characters that an HTTP header cannot carry</source>
        <translation>das Authentifizierungstoken enthält Zeichen, die ein HTTP-Header nicht übertragen kann</translation>
    </message>
    <message>
        <source>no usable device library identifier was given</source>
        <translation>es wurde keine verwendbare Gerätebibliotheks-Kennung angegeben</translation>
    </message>
    <message>
        <source>no web service address was given</source>
        <translation>es wurde keine Webdienst-Adresse angegeben</translation>
    </message>
</context>
<context>
    <name>Tessera::PassWebServiceReply</name>
    <message>
        <source>the service took longer than %1 s</source>
        <translation>der Dienst brauchte länger als %1 s</translation>
    </message>
    <message>
        <source>the network access manager is gone</source>
        <translation>der Netzwerkzugriffsmanager existiert nicht mehr</translation>
    </message>
    <message>
        <source>the answer is larger than %1 bytes</source>
        <translation>die Antwort ist größer als %1 Bytes</translation>
    </message>
    <message>
        <source>the service sent nothing for %1 s</source>
        <translation>der Dienst hat %1 s lang nichts gesendet</translation>
    </message>
    <message>
        <source>the request was dropped with its network access manager</source>
        <translation>die Anfrage wurde mit ihrem Netzwerkzugriffsmanager verworfen</translation>
    </message>
    <message>
        <source>the service sent no HTTP answer</source>
        <translation>der Dienst hat keine HTTP-Antwort gesendet</translation>
    </message>
    <message>
        <source>TLS failed: %1</source>
        <translation>TLS fehlgeschlagen: %1</translation>
    </message>
    <message>
        <source>the server's certificate is not trusted: %1</source>
        <translation>dem Zertifikat des Servers wird nicht vertraut: %1</translation>
    </message>
    <message>
        <source>the connection timed out: %1</source>
        <translation>Zeitüberschreitung der Verbindung: %1</translation>
    </message>
    <message>
        <source>cannot reach the service: %1</source>
        <translation>der Dienst ist nicht erreichbar: %1</translation>
    </message>
    <message>
        <source>the service redirected (status %1) without a usable address</source>
        <translation>der Dienst leitete um (Status %1), ohne eine verwendbare Adresse</translation>
    </message>
    <message>
        <source>the service redirected to plain HTTP, which is not followed</source>
        <translation>der Dienst leitete auf unverschlüsseltes HTTP um, dem nicht gefolgt wird</translation>
    </message>
    <message>
        <source>the service redirected to another origin (%1), which is not followed</source>
        <translation>der Dienst leitete auf einen anderen Ursprung um (%1), dem nicht gefolgt wird</translation>
    </message>
    <message>
        <source>the service redirected to an address that is not usable</source>
        <translation>der Dienst leitete auf eine nicht verwendbare Adresse um</translation>
    </message>
    <message>
        <source>the service redirected more than %1 times</source>
        <translation>der Dienst leitete mehr als %1-mal um</translation>
    </message>
    <message>
        <source>the service refused the authentication token (status %1)</source>
        <translation>der Dienst hat das Authentifizierungstoken abgelehnt (Status %1)</translation>
    </message>
    <message>
        <source>the service does not know the pass or the device (status %1)</source>
        <translation>der Dienst kennt den Pass oder das Gerät nicht (Status %1)</translation>
    </message>
    <message>
        <source>the service asks to wait until %1 (status %2)</source>
        <translation>der Dienst bittet, bis %1 zu warten (Status %2)</translation>
    </message>
    <message>
        <source>the service asks to wait (status %1)</source>
        <translation>der Dienst bittet zu warten (Status %1)</translation>
    </message>
    <message>
        <source>the service failed (status %1)</source>
        <translation>der Dienst ist fehlgeschlagen (Status %1)</translation>
    </message>
    <message>
        <source>the service answered with a status the protocol does not give for this request (status %1)</source>
        <translation>der Dienst antwortete mit einem Status, den das Protokoll für diese Anfrage nicht vorsieht (Status %1)</translation>
    </message>
    <message>
        <source>the request was canceled</source>
        <translation>die Anfrage wurde abgebrochen</translation>
    </message>
    <message>
        <source>the new package does not open: %1</source>
        <translation>das neue Paket lässt sich nicht öffnen: %1</translation>
    </message>
    <message>
        <source>the new package has another pass type identifier: %1 instead of %2</source>
        <translation>das neue Paket hat eine andere Passtyp-Kennung: %1 statt %2</translation>
    </message>
    <message>
        <source>the new package has another serial number: %1 instead of %2</source>
        <translation>das neue Paket hat eine andere Seriennummer: %1 statt %2</translation>
    </message>
    <message>
        <source>the new package has another team identifier: %1 instead of %2</source>
        <translation>das neue Paket hat eine andere Team-Kennung: %1 statt %2</translation>
    </message>
    <message>
        <source>the held pass is authentic and the new package is not: %1</source>
        <translation>der vorhandene Pass ist echt, das neue Paket nicht: %1</translation>
    </message>
    <message>
        <source>the answer is larger than %1 KiB</source>
        <translation>die Antwort ist größer als %1 KiB</translation>
    </message>
    <message>
        <source>the answer is not valid JSON: %1</source>
        <translation>die Antwort ist kein gültiges JSON: %1</translation>
    </message>
    <message>
        <source>the answer is not a JSON object</source>
        <translation>die Antwort ist kein JSON-Objekt</translation>
    </message>
</context>
</TS>
