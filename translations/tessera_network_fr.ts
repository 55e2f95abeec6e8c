<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Tessera::PassWebService</name>
    <message>
        <source>no web service address</source>
        <translation>pas d’adresse de service web</translation>
    </message>
    <message>
        <source>no authentication token</source>
        <translation>pas de jeton d’authentification</translation>
    </message>
    <message>
        <source>no pass type identifier</source>
        <translation>pas d’identifiant de type de carte</translation>
    </message>
    <message>
        <source>no serial number</source>
        <translation>pas de numéro de série</translation>
    </message>
    <message>
        <source>the pass has %1</source>
        <translation>la carte n’a %1</translation>
    </message>
    <message>
        <source>the web service address is not an absolute URL with a host</source>
        <translation>l’adresse du service web n’est pas une URL absolue avec un hôte</translation>
    </message>
    <message>
        <source>the web service is plain HTTP, which is not allowed</source>
        <translation>le service web utilise HTTP non chiffré, ce qui n’est pas autorisé</translation>
    </message>
    <message>
        <source>the web service is plain HTTP, which is used for a loopback address only</source>
        <translation>le service web utilise HTTP non chiffré, réservé à une adresse de bouclage</translation>
    </message>
    <message>
        <source>the web service address is not HTTPS</source>
        <translation>l’adresse du service web n’est pas en HTTPS</translation>
    </message>
    <message>
        <source>the pass type identifier or serial number cannot be a path segment</source>
        <translation>l’identifiant de type de carte ou le numéro de série ne peut pas servir de segment de chemin</translation>
    </message>
    <message>
        <source>the authentication token holds characters that an HTTP header cannot carry</source>
        <translation>le jeton d’authentification contient des caractères qu’un en-tête HTTP ne peut pas transporter</translation>
    </message>
    <message>
        <source>no usable device library identifier was given</source>
        <translation>aucun identifiant de bibliothèque d’appareil utilisable n’a été fourni</translation>
    </message>
    <message>
        <source>no web service address was given</source>
        <translation>aucune adresse de service web n’a été fournie</translation>
    </message>
</context>
<context>
    <name>Tessera::PassWebServiceReply</name>
    <message>
        <source>the service took longer than %1 s</source>
        <translation>le service a mis plus de %1 s</translation>
    </message>
    <message>
        <source>the network access manager is gone</source>
        <translation>le gestionnaire d’accès réseau n’existe plus</translation>
    </message>
    <message>
        <source>the answer is larger than %1 bytes</source>
        <translation>la réponse dépasse %1 octets</translation>
    </message>
    <message>
        <source>the service sent nothing for %1 s</source>
        <translation>le service n’a rien envoyé pendant %1 s</translation>
    </message>
    <message>
        <source>the request was dropped with its network access manager</source>
        <translation>la requête a été abandonnée avec son gestionnaire d’accès réseau</translation>
    </message>
    <message>
        <source>the service sent no HTTP answer</source>
        <translation>le service n’a envoyé aucune réponse HTTP</translation>
    </message>
    <message>
        <source>TLS failed: %1</source>
        <translation>échec de TLS : %1</translation>
    </message>
    <message>
        <source>the server's certificate is not trusted: %1</source>
        <translation>le certificat du serveur n’est pas digne de confiance : %1</translation>
    </message>
    <message>
        <source>the connection timed out: %1</source>
        <translation>la connexion a expiré : %1</translation>
    </message>
    <message>
        <source>cannot reach the service: %1</source>
        <translation>impossible de joindre le service : %1</translation>
    </message>
    <message>
        <source>the service redirected (status %1) without a usable address</source>
        <translation>le service a redirigé (statut %1) sans adresse utilisable</translation>
    </message>
    <message>
        <source>the service redirected to plain HTTP, which is not followed</source>
        <translation>le service a redirigé vers HTTP non chiffré, redirection qui n’est pas suivie</translation>
    </message>
    <message>
        <source>the service redirected to another origin (%1), which is not followed</source>
        <translation>le service a redirigé vers une autre origine (%1), redirection qui n’est pas suivie</translation>
    </message>
    <message>
        <source>the service redirected to an address that is not usable</source>
        <translation>le service a redirigé vers une adresse inutilisable</translation>
    </message>
    <message>
        <source>the service redirected more than %1 times</source>
        <translation>le service a redirigé plus de %1 fois</translation>
    </message>
    <message>
        <source>the service refused the authentication token (status %1)</source>
        <translation>le service a refusé le jeton d’authentification (statut %1)</translation>
    </message>
    <message>
        <source>the service does not know the pass or the device (status %1)</source>
        <translation>le service ne connaît pas la carte ou l’appareil (statut %1)</translation>
    </message>
    <message>
        <source>the service asks to wait until %1 (status %2)</source>
        <translation>le service demande d’attendre jusqu’à %1 (statut %2)</translation>
    </message>
    <message>
        <source>the service asks to wait (status %1)</source>
        <translation>le service demande d’attendre (statut %1)</translation>
    </message>
    <message>
        <source>the service failed (status %1)</source>
        <translation>le service a échoué (statut %1)</translation>
    </message>
    <message>
        <source>the service answered with a status the protocol does not give for this request (status %1)</source>
        <translation>le service a répondu avec un statut que le protocole ne prévoit pas pour cette requête (statut %1)</translation>
    </message>
    <message>
        <source>the request was canceled</source>
        <translation>la requête a été annulée</translation>
    </message>
    <message>
        <source>the new package does not open: %1</source>
        <translation>le nouveau paquet ne s’ouvre pas : %1</translation>
    </message>
    <message>
        <source>the new package has another pass type identifier: %1 instead of %2</source>
        <translation>le nouveau paquet a un autre identifiant de type de carte : %1 au lieu de %2</translation>
    </message>
    <message>
        <source>the new package has another serial number: %1 instead of %2</source>
        <translation>le nouveau paquet a un autre numéro de série : %1 au lieu de %2</translation>
    </message>
    <message>
        <source>the new package has another team identifier: %1 instead of %2</source>
        <translation>le nouveau paquet a un autre identifiant d’équipe : %1 au lieu de %2</translation>
    </message>
    <message>
        <source>the held pass is authentic and the new package is not: %1</source>
        <translation>la carte détenue est authentique, le nouveau paquet ne l’est pas : %1</translation>
    </message>
    <message>
        <source>the answer is larger than %1 KiB</source>
        <translation>la réponse dépasse %1 Kio</translation>
    </message>
    <message>
        <source>the answer is not valid JSON: %1</source>
        <translation>la réponse n’est pas du JSON valide : %1</translation>
    </message>
    <message>
        <source>the answer is not a JSON object</source>
        <translation>la réponse n’est pas un objet JSON</translation>
    </message>
</context>
</TS>
