<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>Main</name>
    <message>
        <source>%1 – Passes</source>
        <translation>%1 – Cartes</translation>
    </message>
    <message>
        <source>Passes</source>
        <translation>Cartes</translation>
    </message>
    <message>
        <source>Open…</source>
        <translation>Ouvrir…</translation>
    </message>
    <message>
        <source>Suggested now</source>
        <translation>Suggérées maintenant</translation>
    </message>
    <message>
        <source>All passes</source>
        <translation>Toutes les cartes</translation>
    </message>
    <message>
        <source>Voided · %1</source>
        <translation>Annulée · %1</translation>
    </message>
    <message>
        <source>Expired · %1</source>
        <translation>Expirée · %1</translation>
    </message>
    <message>
        <source>The passes cannot be read: %1</source>
        <translation>Impossible de lire les cartes : %1</translation>
    </message>
    <message>
        <source>Open a pass (.pkpass) to keep it here.</source>
        <translation>Ouvrez une carte (.pkpass) pour la conserver ici.</translation>
    </message>
    <message>
        <source>Front</source>
        <translation>Recto</translation>
    </message>
    <message>
        <source>Turn over</source>
        <translation>Retourner</translation>
    </message>
    <message>
        <source>Show barcode</source>
        <translation>Afficher le code-barres</translation>
    </message>
    <message>
        <source>Remove</source>
        <translation>Supprimer</translation>
    </message>
</context>
<context>
    <name>Viewer</name>
    <message>
        <source>Open passes</source>
        <translation>Ouvrir des cartes</translation>
    </message>
    <message>
        <source>Passes (*.pkpass *.pkpasses)</source>
        <translation>Cartes (*.pkpass *.pkpasses)</translation>
    </message>
    <message>
        <source>Shows and keeps wallet passes.</source>
        <translation>Affiche et conserve des cartes Wallet.</translation>
    </message>
    <message>
        <source>Write the window to &lt;file&gt; and quit.</source>
        <translation>Écrire la fenêtre dans &lt;fichier&gt; et quitter.</translation>
    </message>
    <message>
        <source>file</source>
        <translation>fichier</translation>
    </message>
    <message>
        <source>Keep the passes in &lt;dir&gt; instead of the store Tessera&apos;s programs share.</source>
        <translation>Conserver les cartes dans &lt;dossier&gt; au lieu du magasin commun des programmes Tessera.</translation>
    </message>
    <message>
        <source>dir</source>
        <translation>dossier</translation>
    </message>
    <message>
        <source>Pass packages or bundles to add and open, as paths or file:// URIs.</source>
        <translation>Paquets ou lots de cartes à ajouter et à ouvrir, en chemins ou en URI file://.</translation>
    </message>
    <message>
        <source>[files...]</source>
        <translation>[fichiers…]</translation>
    </message>
</context>
</TS>
