<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>ChangesReport</name>
    <message>
        <source>none</source>
        <translation>aucune date</translation>
    </message>
    <message>
        <source>notification</source>
        <translation>notification</translation>
    </message>
    <message>
        <source>No changes</source>
        <translation>Aucune modification</translation>
    </message>
    <message>
        <source>Changed fields</source>
        <translation>Champs modifiés</translation>
    </message>
    <message>
        <source>Added fields</source>
        <translation>Champs ajoutés</translation>
    </message>
    <message>
        <source>Removed fields</source>
        <translation>Champs supprimés</translation>
    </message>
    <message>
        <source>Moved fields</source>
        <translation>Champs déplacés</translation>
    </message>
    <message>
        <source>Pass</source>
        <translation>Carte</translation>
    </message>
    <message>
        <source>relevant date</source>
        <translation>date pertinente</translation>
    </message>
    <message>
        <source>expiration date</source>
        <translation>date d’expiration</translation>
    </message>
    <message>
        <source>voided</source>
        <translation>annulée</translation>
    </message>
    <message>
        <source>now voided</source>
        <translation>désormais annulée</translation>
    </message>
    <message>
        <source>no longer voided</source>
        <translation>n’est plus annulée</translation>
    </message>
    <message>
        <source>locations</source>
        <translation>lieux</translation>
    </message>
    <message>
        <source>changed</source>
        <translation>modifiés</translation>
    </message>
    <message>
        <source>barcode messages</source>
        <translation>contenus des codes-barres</translation>
    </message>
</context>
<context>
    <name>VerifyReport</name>
    <message>
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>no</source>
        <translation>non</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucune date</translation>
    </message>
    <message>
        <source>not checked</source>
        <translation>non vérifié</translation>
    </message>
    <message>
        <source>absent</source>
        <translation>absent</translation>
    </message>
    <message>
        <source>unreadable</source>
        <translation>illisible</translation>
    </message>
    <message>
        <source>does not match the files</source>
        <translation>ne correspond pas aux fichiers</translation>
    </message>
    <message>
        <source>not checked, the files are too large in all</source>
        <translation>non vérifié, les fichiers sont trop volumineux au total</translation>
    </message>
    <message>
        <source>complete, every file matches</source>
        <translation>complet, chaque fichier correspond</translation>
    </message>
    <message>
        <source>%1, attached</source>
        <translation>%1, intégrée</translation>
    </message>
    <message>
        <source>does not match manifest.json (%1)</source>
        <translation>ne correspond pas à manifest.json (%1)</translation>
    </message>
    <message>
        <source>valid (%1)</source>
        <translation>valide (%1)</translation>
    </message>
    <message>
        <source>Verdict</source>
        <translation>Verdict</translation>
    </message>
    <message>
        <source>authentic</source>
        <translation>authentique</translation>
    </message>
    <message>
        <source>not authentic: %1</source>
        <translation>non authentique : %1</translation>
    </message>
    <message>
        <source>Manifest</source>
        <translation>Manifeste</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Modifiés</translation>
    </message>
    <message>
        <source>Not listed</source>
        <translation>Non listés</translation>
    </message>
    <message>
        <source>Missing</source>
        <translation>Manquants</translation>
    </message>
    <message>
        <source>Twice</source>
        <translation>En double</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Signature</translation>
    </message>
    <message>
        <source>Signing time</source>
        <translation>Date de signature</translation>
    </message>
    <message>
        <source>Pass type (UID)</source>
        <translation>Type de carte (UID)</translation>
    </message>
    <message>
        <source>Team (OU)</source>
        <translation>Équipe (OU)</translation>
    </message>
    <message>
        <source>Organisation (O)</source>
        <translation>Organisation (O)</translation>
    </message>
    <message>
        <source>Certificate valid</source>
        <translation>Certificat valide</translation>
    </message>
    <message>
        <source>%1 to %2</source>
        <translation>du %1 au %2</translation>
    </message>
    <message>
        <source>Matches pass.json</source>
        <translation>Correspond à pass.json</translation>
    </message>
    <message>
        <source>Chain</source>
        <translation>Chaîne</translation>
    </message>
    <message>
        <source>Trusted</source>
        <translation>De confiance</translation>
    </message>
    <message>
        <source>Valid when signed</source>
        <translation>Valide à la signature</translation>
    </message>
    <message>
        <source>Valid now</source>
        <translation>Valide maintenant</translation>
    </message>
    <message>
        <source>cannot be read</source>
        <translation>illisible</translation>
    </message>
    <message>
        <source>holds no certificate (PEM or DER)</source>
        <translation>ne contient aucun certificat (PEM ou DER)</translation>
    </message>
    <message>
        <source>no, %1</source>
        <translation>non, %1</translation>
    </message>
</context>
</TS>
