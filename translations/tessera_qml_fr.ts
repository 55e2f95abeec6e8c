<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>LocalFile</name>
    <message>
        <source>cannot read &quot;%1&quot;: only files are read</source>
        <translation>impossible de lire « %1 » : seuls les fichiers sont lus</translation>
    </message>
</context>
<context>
    <name>PassFolderModel</name>
    <message>
        <source>no such folder or bundle: %1</source>
        <translation>ni dossier ni lot de ce nom : %1</translation>
    </message>
</context>
<context>
    <name>PassLoader</name>
    <message>
        <source>no pass.json in the package</source>
        <translation>le paquet ne contient pas de pass.json</translation>
    </message>
    <message>
        <source>the URL names no member of the bundle: add its position (&quot;#0&quot;) or file name as the fragment (%1 members)</source>
        <translation>l’URL ne désigne aucun membre du lot : ajoutez sa position (« #0 ») ou son nom de fichier comme fragment (%1 membres)</translation>
    </message>
    <message>
        <source>the bundle has no pass number %1</source>
        <translation>le lot n’a pas de carte numéro %1</translation>
    </message>
    <message>
        <source>the bundle has no member %1</source>
        <translation>le lot n’a pas de membre %1</translation>
    </message>
</context>
</TS>
