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
</TS>
