<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Tessera::PassBundle</name>
    <message>
        <source>damaged ZIP archive</source>
        <translation>archive ZIP endommagée</translation>
    </message>
    <message>
        <source>not a ZIP archive</source>
        <translation>pas une archive ZIP</translation>
    </message>
    <message>
        <source>more than %1 passes in the bundle</source>
        <translation>plus de %1 cartes dans le lot</translation>
    </message>
    <message>
        <source>no .pkpass package in the bundle</source>
        <translation>aucun paquet .pkpass dans le lot</translation>
    </message>
    <message>
        <source>larger than %1 MiB</source>
        <translation>plus de %1 Mio</translation>
    </message>
    <message>
        <source>the bundle's passes together exceed %1 MiB</source>
        <translation>les cartes du lot dépassent %1 Mio au total</translation>
    </message>
    <message>
        <source>damaged ZIP archive: the member fails its checks</source>
        <translation>archive ZIP endommagée : l’élément ne passe pas les contrôles</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>fichier introuvable</translation>
    </message>
    <message>
        <source>is a directory, not a bundle of passes</source>
        <translation>est un dossier, pas un lot de cartes</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>illisible</translation>
    </message>
</context>
<context>
    <name>Tessera::PassReader</name>
    <message>
        <source>no such file</source>
        <translation>fichier introuvable</translation>
    </message>
    <message>
        <source>is a directory, not a pass package</source>
        <translation>est un dossier, pas un paquet de carte</translation>
    </message>
    <message>
        <source>permission denied</source>
        <translation>permission refusée</translation>
    </message>
    <message>
        <source>damaged ZIP archive</source>
        <translation>archive ZIP endommagée</translation>
    </message>
    <message>
        <source>not a ZIP archive</source>
        <translation>pas une archive ZIP</translation>
    </message>
    <message>
        <source>no pass.json in the package</source>
        <translation>aucun pass.json dans le paquet</translation>
    </message>
    <message>
        <source>pass.json is larger than %1 MiB</source>
        <translation>pass.json dépasse %1 Mio</translation>
    </message>
    <message>
        <source>damaged ZIP archive: pass.json fails its checks</source>
        <translation>archive ZIP endommagée : pass.json ne passe pas les contrôles</translation>
    </message>
    <message>
        <source>pass.json is not valid JSON: a comment at byte %1, which JSON does not allow</source>
        <translation>pass.json n’est pas du JSON valide : un commentaire à l’octet %1, ce que JSON n’autorise pas</translation>
    </message>
    <message>
        <source>pass.json is not valid JSON: %1 at byte %2</source>
        <translation>pass.json n’est pas du JSON valide : %1 à l’octet %2</translation>
    </message>
    <message>
        <source>unsupported format version %1</source>
        <translation>version de format %1 non prise en charge</translation>
    </message>
    <message>
        <source>pass.json names no pass style (boardingPass, coupon, eventTicket, generic or storeCard)</source>
        <translation>pass.json n’indique aucun style de carte (boardingPass, coupon, eventTicket, generic ou storeCard)</translation>
    </message>
</context>
<context>
    <name>Tessera::VerificationResult</name>
    <message>
        <source>%1 and %2 more</source>
        <translation>%1 et %2 autres</translation>
    </message>
    <message>
        <source>not verified</source>
        <translation>non vérifié</translation>
    </message>
    <message>
        <source>the package cannot be read as a pass</source>
        <translation>le paquet ne peut pas être lu comme une carte</translation>
    </message>
    <message>
        <source>the package has no manifest.json</source>
        <translation>le paquet ne contient pas de manifest.json</translation>
    </message>
    <message>
        <source>manifest.json is not a JSON object of file names and digests</source>
        <translation>manifest.json n’est pas un objet JSON de noms de fichiers et d’empreintes</translation>
    </message>
    <message>
        <source>changed: %1</source>
        <translation>modifiés : %1</translation>
    </message>
    <message>
        <source>not listed: %1</source>
        <translation>non listés : %1</translation>
    </message>
    <message>
        <source>missing: %1</source>
        <translation>manquants : %1</translation>
    </message>
    <message>
        <source>twice: %1</source>
        <translation>en double : %1</translation>
    </message>
    <message>
        <source>the manifest does not match the files (%1)</source>
        <translation>le manifeste ne correspond pas aux fichiers (%1)</translation>
    </message>
    <message>
        <source>the files are too large in all to verify</source>
        <translation>les fichiers sont au total trop volumineux pour être vérifiés</translation>
    </message>
    <message>
        <source>the package has no signature</source>
        <translation>le paquet n’a pas de signature</translation>
    </message>
    <message>
        <source>the signature is not a readable CMS signature with its signer's certificate</source>
        <translation>la signature n’est pas une signature CMS lisible accompagnée du certificat de son signataire</translation>
    </message>
    <message>
        <source>the signature does not match manifest.json</source>
        <translation>la signature ne correspond pas à manifest.json</translation>
    </message>
    <message>
        <source>the signer's certificate does not chain to a trusted authority</source>
        <translation>le certificat du signataire ne remonte à aucune autorité de confiance</translation>
    </message>
    <message>
        <source>a certificate of the chain was not valid at the signing time (%1)</source>
        <translation>un certificat de la chaîne n’était pas valide au moment de la signature (%1)</translation>
    </message>
    <message>
        <source>a certificate of the chain was not valid at the signing time</source>
        <translation>un certificat de la chaîne n’était pas valide au moment de la signature</translation>
    </message>
    <message>
        <source>the signer's certificate is for pass type "%1" of team "%2", not the identifiers in pass.json</source>
        <translation>le certificat du signataire vaut pour le type de carte « %1 » de l’équipe « %2 », et non pour les identifiants de pass.json</translation>
    </message>
</context>
</TS>
