<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en">
<context>
    <name>Tessera::PassStore</name>
    <message>
        <source>the folder %1 cannot be created</source>
        <translation>le dossier %1 ne peut pas être créé</translation>
    </message>
    <message>
        <source>the folder %1 cannot be written to</source>
        <translation>le dossier %1 n’est pas accessible en écriture</translation>
    </message>
    <message>
        <source>the file %1 is another program's database, not a pass store</source>
        <translation>le fichier %1 est la base de données d’un autre programme, pas un magasin de cartes</translation>
    </message>
    <message>
        <source>the pass store was written by a newer version (schema %1; this library reads up to %2)</source>
        <translation>le magasin de cartes a été écrit par une version plus récente (schéma %1 ; cette bibliothèque lit jusqu’au %2)</translation>
    </message>
    <message>
        <source>the pass store's database cannot use a write-ahead log (journal mode %1)</source>
        <translation>la base de données du magasin de cartes ne peut pas utiliser de journal à écriture anticipée (mode de journal %1)</translation>
    </message>
    <message>
        <source>the package is larger than %1 MiB</source>
        <translation>le paquet dépasse %1 Mio</translation>
    </message>
    <message>
        <source>the pass has no passTypeIdentifier</source>
        <translation>la carte n’a pas de passTypeIdentifier</translation>
    </message>
    <message>
        <source>the pass has no serialNumber</source>
        <translation>la carte n’a pas de serialNumber</translation>
    </message>
    <message>
        <source>the pass numbered %1 was removed while it was updated</source>
        <translation>la carte numéro %1 a été supprimée pendant sa mise à jour</translation>
    </message>
    <message>
        <source>the stored pass is authentic and its update is not: %1</source>
        <translation>la carte enregistrée est authentique, sa mise à jour ne l’est pas : %1</translation>
    </message>
    <message>
        <source>no such pass is stored</source>
        <translation>aucune carte de ce genre n’est enregistrée</translation>
    </message>
    <message>
        <source>no folder was given</source>
        <translation>aucun dossier n’a été indiqué</translation>
    </message>
    <message>
        <source>no such file</source>
        <translation>fichier introuvable</translation>
    </message>
    <message>
        <source>is a directory, not a pass package</source>
        <translation>est un dossier, pas un paquet de carte</translation>
    </message>
    <message>
        <source>cannot be read: %1</source>
        <translation>illisible : %1</translation>
    </message>
    <message>
        <source>the stored package does not open: %1</source>
        <translation>le paquet enregistré ne s’ouvre pas : %1</translation>
    </message>
    <message>
        <source>the pass numbered %1 has no previous version</source>
        <translation>la carte numéro %1 n’a pas de version précédente</translation>
    </message>
    <message>
        <source>cannot write %1: %2</source>
        <translation>impossible d’écrire %1 : %2</translation>
    </message>
    <message>
        <source>the pass store's database is damaged: %1</source>
        <translation>la base de données du magasin de cartes est endommagée : %1</translation>
    </message>
</context>
<context>
    <name>Tessera::PassStoreUpdater</name>
    <message>
        <source>the update was canceled</source>
        <translation>la mise à jour a été annulée</translation>
    </message>
    <message>
        <source>the pass is not updatable</source>
        <translation>la carte ne peut pas être mise à jour</translation>
    </message>
</context>
</TS>
