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
    <name>IcsCommand</name>
    <message>
        <source>the pass gives no date to make an event of</source>
        <translation>la carte ne donne aucune date dont faire un événement</translation>
    </message>
</context>
<context>
    <name>ImageCommand</name>
    <message>
        <source>%1 or %2</source>
        <translation>%1 ou %2</translation>
    </message>
    <message>
        <source>unknown image name &quot;%1&quot;; the names are icon, logo, strip, background, footer and thumbnail</source>
        <translation>nom d’image « %1 » inconnu ; les noms sont icon, logo, strip, background, footer et thumbnail</translation>
    </message>
    <message>
        <source>cannot tell which image format to write from &quot;%1&quot;; name a %2 file, or a folder</source>
        <translation>impossible de déduire de « %1 » le format d’image à écrire ; indiquez un fichier %2, ou un dossier</translation>
    </message>
    <message>
        <source>the pass has no %1 image</source>
        <translation>la carte n’a pas d’image %1</translation>
    </message>
    <message>
        <source>no %1 image that loads at device pixel ratio %2 or below</source>
        <translation>aucune image %1 ne se charge pour un rapport de pixels de %2 ou moins</translation>
    </message>
    <message>
        <source>cannot encode the image as %1: %2</source>
        <translation>impossible d’encoder l’image en %1 : %2</translation>
    </message>
    <message>
        <source>%1: %2x%3 pixels, device pixel ratio %4, written to %5</source>
        <translation>%1 : %2×%3 pixels, rapport de pixels %4, écrit dans %5</translation>
    </message>
    <message>
        <source>image needs --output FILE (or --output - for standard output)</source>
        <translation>image demande --output FICHIER (ou --output - pour la sortie standard)</translation>
    </message>
</context>
<context>
    <name>Output</name>
    <message>
        <source>standard output</source>
        <translation>sortie standard</translation>
    </message>
    <message>
        <source>write failed</source>
        <translation>échec de l’écriture</translation>
    </message>
    <message>
        <source>refusing to write %1 to a terminal; redirect standard output or name a file with --output</source>
        <translation>refus d’écrire %1 sur un terminal ; redirigez la sortie standard ou indiquez un fichier avec --output</translation>
    </message>
    <message>
        <source>larger than %1 MiB, too large for a pass package</source>
        <translation>plus de %1 Mio, trop grand pour un paquet de carte</translation>
    </message>
    <message>
        <source>read failed</source>
        <translation>échec de la lecture</translation>
    </message>
    <message>
        <source>standard input</source>
        <translation>entrée standard</translation>
    </message>
    <message>
        <source>pass.json has trailing commas; read as if they were not there</source>
        <translation>pass.json contient des virgules finales ; lu comme si elles n’y étaient pas</translation>
    </message>
</context>
<context>
    <name>RenderCommand</name>
    <message>
        <source>render needs -o FILE ending in .png or .pdf, or -o - for PNG on standard output</source>
        <translation>render demande -o FICHIER se terminant par .png ou .pdf, ou -o - pour du PNG sur la sortie standard</translation>
    </message>
    <message>
        <source>render writes .png or .pdf, not &quot;%1&quot;</source>
        <translation>render écrit du .png ou du .pdf, pas « %1 »</translation>
    </message>
    <message>
        <source>--back is for PNG output; the PDF holds both sides</source>
        <translation>--back sert à la sortie PNG ; le PDF contient les deux faces</translation>
    </message>
    <message>
        <source>cannot write the PDF</source>
        <translation>impossible d’écrire le PDF</translation>
    </message>
    <message>
        <source>cannot encode the card as PNG: %1</source>
        <translation>impossible d’encoder la carte en PNG : %1</translation>
    </message>
</context>
<context>
    <name>StoreCommand</name>
    <message>
        <source>--store wants a folder</source>
        <translation>--store attend un dossier</translation>
    </message>
    <message>
        <source>the system names no data folder for the shared store; name a folder with --store</source>
        <translation>le système n’indique aucun dossier de données pour le magasin commun ; indiquez un dossier avec --store</translation>
    </message>
    <message>
        <source>a pass number (ID) is a whole number above 0, as store list shows, not &quot;%1&quot;</source>
        <translation>un numéro de carte (ID) est un nombre entier supérieur à 0, comme l’affiche store list, pas « %1 »</translation>
    </message>
    <message>
        <source>pass %1</source>
        <translation>carte %1</translation>
    </message>
    <message>
        <source>not in the store %1</source>
        <translation>absente du magasin %1</translation>
    </message>
    <message>
        <source>added</source>
        <translation>ajoutée</translation>
    </message>
    <message>
        <source>replaced</source>
        <translation>remplacée</translation>
    </message>
    <message>
        <source>unchanged</source>
        <translation>inchangée</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>refusée</translation>
    </message>
    <message>
        <source>expired</source>
        <translation>expirée</translation>
    </message>
    <message>
        <source>voided</source>
        <translation>annulée</translation>
    </message>
    <message>
        <source>not authentic</source>
        <translation>non authentique</translation>
    </message>
    <message>
        <source>--at wants a time in ISO 8601 such as 2025-06-14T07:00:00+01:00, not &quot;%1&quot;</source>
        <translation>--at attend une heure en ISO 8601 comme 2025-06-14T07:00:00+01:00, pas « %1 »</translation>
    </message>
    <message>
        <source>--near wants LAT,LON in degrees (-90 to 90, -180 to 180) such as 38.77,-9.13, not &quot;%1&quot;</source>
        <translation>--near attend LAT,LON en degrés (-90 à 90, -180 à 180) comme 38.77,-9.13, pas « %1 »</translation>
    </message>
    <message>
        <source>date</source>
        <translation>date</translation>
    </message>
    <message>
        <source>interval</source>
        <translation>période</translation>
    </message>
    <message>
        <source>location</source>
        <translation>lieu</translation>
    </message>
    <message>
        <source>updated</source>
        <translation>mise à jour</translation>
    </message>
    <message>
        <source>not modified</source>
        <translation>non modifiée</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>échec</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>ignorée</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Organisation</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Relevant date</source>
        <translation>Date pertinente</translation>
    </message>
    <message>
        <source>Flags</source>
        <translation>Indicateurs</translation>
    </message>
    <message>
        <source>Store ID</source>
        <translation>ID dans le magasin</translation>
    </message>
    <message>
        <source>Added</source>
        <translation>Ajoutée le</translation>
    </message>
    <message>
        <source>Changed</source>
        <translation>Modifiée le</translation>
    </message>
    <message>
        <source>Previous version</source>
        <translation>Version précédente</translation>
    </message>
    <message>
        <source>kept</source>
        <translation>conservée</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>Size</source>
        <translation>Taille</translation>
    </message>
    <message>
        <source>%1 bytes</source>
        <translation>%1 octets</translation>
    </message>
    <message>
        <source>SHA-256</source>
        <translation>SHA-256</translation>
    </message>
    <message>
        <source>Authentic when added</source>
        <translation>Authentique à l’ajout</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>no, %1</source>
        <translation>non, %1</translation>
    </message>
    <message>
        <source>a package</source>
        <translation>un paquet</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>supprimée</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Motif</translation>
    </message>
    <message>
        <source>Date or distance</source>
        <translation>Date ou distance</translation>
    </message>
    <message>
        <source>Pass</source>
        <translation>Carte</translation>
    </message>
    <message>
        <source>Relevant text</source>
        <translation>Texte pertinent</translation>
    </message>
    <message>
        <source>cannot be updated: it has no web service address or no authentication token</source>
        <translation>ne peut pas être mise à jour : elle n’a pas d’adresse de service web ou pas de jeton d’authentification</translation>
    </message>
    <message>
        <source>not asked before %1, as it last failed: %2</source>
        <translation>pas de demande avant %1, car la dernière a échoué : %2</translation>
    </message>
</context>
<context>
    <name>Summary</name>
    <message>
        <source>no pass in the bundle opens</source>
        <translation>aucune carte du lot ne s’ouvre</translation>
    </message>
    <message>
        <source>Pass %1 of %2</source>
        <translation>Carte %1 sur %2</translation>
    </message>
    <message>
        <source>boarding pass (transit type %1)</source>
        <translation>carte d’embarquement (type de transport %1)</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(aucun)</translation>
    </message>
    <message>
        <source>change message: %1</source>
        <translation>message de modification : %1</translation>
    </message>
    <message>
        <source>yes</source>
        <translation>oui</translation>
    </message>
    <message>
        <source>no</source>
        <translation>non</translation>
    </message>
    <message>
        <source>Semantic tags</source>
        <translation>Balises sémantiques</translation>
    </message>
    <message>
        <source>Barcodes</source>
        <translation>Codes-barres</translation>
    </message>
    <message>
        <source>alternative text: %1</source>
        <translation>texte de remplacement : %1</translation>
    </message>
    <message>
        <source>Locations</source>
        <translation>Lieux</translation>
    </message>
    <message>
        <source>, altitude %1 m</source>
        <translation>, altitude %1 m</translation>
    </message>
    <message>
        <source>none</source>
        <translation>aucune</translation>
    </message>
    <message>
        <source>present, but none loads</source>
        <translation>présente, mais aucune ne se charge</translation>
    </message>
    <message>
        <source>Style</source>
        <translation>Style</translation>
    </message>
    <message>
        <source>Organisation</source>
        <translation>Organisation</translation>
    </message>
    <message>
        <source>Description</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Serial number</source>
        <translation>Numéro de série</translation>
    </message>
    <message>
        <source>Pass type identifier</source>
        <translation>Identifiant du type de carte</translation>
    </message>
    <message>
        <source>Authentic</source>
        <translation>Authentique</translation>
    </message>
    <message>
        <source>Grouping identifier</source>
        <translation>Identifiant de regroupement</translation>
    </message>
    <message>
        <source>Relevant date</source>
        <translation>Date pertinente</translation>
    </message>
    <message>
        <source>Expiration date</source>
        <translation>Date d’expiration</translation>
    </message>
    <message>
        <source>Voided</source>
        <translation>Annulée</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>État</translation>
    </message>
    <message>
        <source>voided: no longer valid</source>
        <translation>annulée : n’est plus valable</translation>
    </message>
    <message>
        <source>expired: no longer valid</source>
        <translation>expirée : n’est plus valable</translation>
    </message>
    <message>
        <source>Background colour</source>
        <translation>Couleur de fond</translation>
    </message>
    <message>
        <source>Foreground colour</source>
        <translation>Couleur du texte</translation>
    </message>
    <message>
        <source>Label colour</source>
        <translation>Couleur des libellés</translation>
    </message>
    <message>
        <source>Logo text</source>
        <translation>Texte du logo</translation>
    </message>
    <message>
        <source>Web service</source>
        <translation>Service web</translation>
    </message>
    <message>
        <source>Authentication token</source>
        <translation>Jeton d’authentification</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>absent</translation>
    </message>
    <message>
        <source>set (not shown)</source>
        <translation>présent (non affiché)</translation>
    </message>
    <message>
        <source>Header fields</source>
        <translation>Champs d’en-tête</translation>
    </message>
    <message>
        <source>Primary fields</source>
        <translation>Champs principaux</translation>
    </message>
    <message>
        <source>Secondary fields</source>
        <translation>Champs secondaires</translation>
    </message>
    <message>
        <source>Auxiliary fields</source>
        <translation>Champs auxiliaires</translation>
    </message>
    <message>
        <source>Additional info fields</source>
        <translation>Champs d’informations supplémentaires</translation>
    </message>
    <message>
        <source>Back fields</source>
        <translation>Champs du verso</translation>
    </message>
    <message>
        <source>Images</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>boarding pass</source>
        <translation>carte d’embarquement</translation>
    </message>
    <message>
        <source>coupon</source>
        <translation>bon de réduction</translation>
    </message>
    <message>
        <source>event ticket</source>
        <translation>billet d’événement</translation>
    </message>
    <message>
        <source>generic</source>
        <translation>générique</translation>
    </message>
    <message>
        <source>store card</source>
        <translation>carte de fidélité</translation>
    </message>
</context>
<context>
    <name>ToolHelp</name>
    <message>
        <source>Translations and dates in the language &lt;tag&gt;
(such as de or fr-CH) instead of the user&apos;s.</source>
        <translation>Traductions et dates dans la langue &lt;tag&gt; (comme
de ou fr-CH) au lieu de celle de l’utilisateur.</translation>
    </message>
    <message>
        <source>The device pixel ratio: 1, 2 or 3 (default 1).
image picks the picture made for it, render
draws the card at that scale.</source>
        <translation>Le rapport de pixels de l’appareil : 1, 2 ou 3 (1
par défaut). image choisit l’image faite pour lui,
render dessine la carte à cette échelle.</translation>
    </message>
    <message>
        <source>Where to write: a file, its format after its
extension, or - for PNG on standard output
(never a terminal); for image also a folder,
to write into under the entry&apos;s name; for store
export the package as it was added; for update
the new package.</source>
        <translation>Où écrire : un fichier, au format de son
extension, ou - pour du PNG sur la sortie standard
(jamais un terminal) ; pour image aussi un
dossier, où écrire sous le nom de l’entrée ; pour
store export le paquet tel qu’il a été ajouté ;
pour update le nouveau paquet.</translation>
    </message>
    <message>
        <source>The back of the card instead of the front
(PNG only; the PDF holds both sides).</source>
        <translation>Le verso de la carte au lieu du recto (PNG
seulement ; le PDF contient les deux faces).</translation>
    </message>
    <message>
        <source>Also trust the certificates in &lt;file&gt; (PEM or
DER) as signers of passes; repeatable.</source>
        <translation>Faire aussi confiance aux certificats de &lt;file&gt;
(PEM ou DER) comme signataires de cartes ;
répétable.</translation>
    </message>
    <message>
        <source>Also trust the certificate authorities in
&lt;file&gt; (PEM) for a web service&apos;s HTTPS;
repeatable.</source>
        <translation>Faire aussi confiance aux autorités de
certification de &lt;file&gt; (PEM) pour le HTTPS d’un
service web ; répétable.</translation>
    </message>
    <message>
        <source>Allow a web service on plain HTTP, at a
loopback address only (a test server).</source>
        <translation>Autoriser un service web en HTTP simple, sur une
adresse de bouclage seulement (un serveur de
test).</translation>
    </message>
    <message>
        <source>verify: the verdict as JSON; store list: the
passes as one JSON array; update: one object;
store update: one array.</source>
        <translation>verify : le verdict en JSON ; store list : les
cartes en un tableau JSON ; update : un objet ;
store update : un tableau.</translation>
    </message>
    <message>
        <source>The store in the folder &lt;dir&gt; instead of the
shared one of Tessera&apos;s programs (tessera/passes
in the user&apos;s data folder).</source>
        <translation>Le magasin du dossier &lt;dir&gt; au lieu de celui que
partagent les programmes Tessera (tessera/passes
dans le dossier de données de l’utilisateur).</translation>
    </message>
    <message>
        <source>The time to judge relevance at, in ISO 8601
(2025-06-14T07:00:00+01:00; local time without
an offset) instead of now.</source>
        <translation>L’heure à laquelle juger la pertinence, en ISO
8601 (2025-06-14T07:00:00+01:00 ; heure locale
sans décalage) au lieu de maintenant.</translation>
    </message>
    <message>
        <source>The position to judge relevance at, in degrees
(38.77,-9.13); without it by dates only.</source>
        <translation>La position à laquelle juger la pertinence, en
degrés (38.77,-9.13) ; sans elle, par les dates
seulement.</translation>
    </message>
    <message>
        <source>This help; after a command, the command&apos;s.</source>
        <translation>Cette aide ; après une commande, celle de la
commande.</translation>
    </message>
    <message>
        <source>The tool&apos;s version.</source>
        <translation>La version de l’outil.</translation>
    </message>
    <message>
        <source>A FILE of - reads the package from standard input (at most %1 MiB); put --
before a file name that starts with a dash.</source>
        <translation>Un FICHIER - lit le paquet sur l’entrée standard (%1 Mio au plus) ; placez --
devant un nom de fichier qui commence par un tiret.</translation>
    </message>
    <message>
        <source>Exit status: 0 on success, 1 if a file is no readable pass or the output
failed, 2 for a wrong command line, 3 when verify finds a pass not authentic;
for store also 1 when the store cannot be used or has no pass of that ID;
for update 1 when the web service failed or its new package was refused.</source>
        <translation>Code de sortie : 0 en cas de succès, 1 si un fichier n’est pas une carte
lisible ou si la sortie a échoué, 2 pour une ligne de commande erronée, 3 quand
verify trouve une carte non authentique ; pour store aussi 1 quand le magasin
est inutilisable ou n’a pas de carte de cet ID ; pour update 1 quand le service
web a échoué ou que son nouveau paquet a été refusé.</translation>
    </message>
    <message>
        <source>Its options:</source>
        <translation>Ses options :</translation>
    </message>
    <message>
        <source>Usage: tessera COMMAND [OPTIONS] ARGUMENTS...</source>
        <translation>Utilisation : tessera COMMANDE [OPTIONS] ARGUMENTS…</translation>
    </message>
    <message>
        <source>Shows what pass packages (.pkpass) and bundles of them (.pkpasses) hold.</source>
        <translation>Montre le contenu des paquets de cartes (.pkpass) et de leurs lots (.pkpasses).</translation>
    </message>
    <message>
        <source>Commands:</source>
        <translation>Commandes :</translation>
    </message>
    <message>
        <source>Options (--lang, --help and --version go with every command):</source>
        <translation>Options (--lang, --help et --version vont avec toute commande) :</translation>
    </message>
    <message>
        <source>Usage: tessera %1 [OPTIONS]</source>
        <translation>Utilisation : tessera %1 [OPTIONS]</translation>
    </message>
    <message>
        <source>Actions:</source>
        <translation>Actions :</translation>
    </message>
    <message>
        <source>Options:</source>
        <translation>Options :</translation>
    </message>
    <message>
        <source>a file</source>
        <translation>un fichier</translation>
    </message>
    <message>
        <source>a pass number (ID)</source>
        <translation>un numéro de carte (ID)</translation>
    </message>
    <message>
        <source>A summary of each pass for a person to read;
for a bundle (.pkpasses), of each of its passes.</source>
        <translation>Un résumé de chaque carte, à lire par une personne
; pour un lot (.pkpasses), de chacune de ses
cartes.</translation>
    </message>
    <message>
        <source>Each pass&apos;s properties as a JSON object; for a
bundle {&quot;passes&quot;: [...], &quot;failures&quot;: [...]};
for several files one array of those.</source>
        <translation>Les propriétés de chaque carte en objet JSON ;
pour un lot {&quot;passes&quot;: [...], &quot;failures&quot;: [...]} ;
pour plusieurs fichiers un tableau de ceux-ci.</translation>
    </message>
    <message>
        <source>a file and an image name</source>
        <translation>un fichier et un nom d’image</translation>
    </message>
    <message>
        <source>Writes the image NAME (icon, logo, strip,
background, footer or thumbnail) that the pass
chooses for the device pixel ratio.</source>
        <translation>Écrit l’image NAME (icon, logo, strip, background,
footer ou thumbnail) que la carte choisit pour le
rapport de pixels.</translation>
    </message>
    <message>
        <source>Draws the card: OUT.png (or -) the front, or
with --back the back; OUT.pdf both sides on
one page.</source>
        <translation>Dessine la carte : OUT.png (ou -) le recto, ou
avec --back le verso ; OUT.pdf les deux faces sur
une page.</translation>
    </message>
    <message>
        <source>Whether each pass is authentic: its manifest,
its signature and the signer&apos;s certificates.</source>
        <translation>Si chaque carte est authentique : son manifeste,
sa signature et les certificats du signataire.</translation>
    </message>
    <message>
        <source>two files</source>
        <translation>deux fichiers</translation>
    </message>
    <message>
        <source>What changed from the pass OLD to the pass NEW:
field values, with the notifications a wallet
shows, fields added, removed or moved, dates,
voided, locations and barcode messages. Exits
with 0 when both opened, changed or not.</source>
        <translation>Ce qui a changé de la carte OLD à la carte NEW :
valeurs des champs, avec les notifications
qu’affiche un portefeuille, champs ajoutés,
supprimés ou déplacés, dates, annulation, lieux et
messages des codes-barres. Se termine par 0 quand
les deux se sont ouvertes, modifiées ou non.</translation>
    </message>
    <message>
        <source>The pass&apos;s events as iCalendar (.ics): its event,
its journey or its relevant dates, to standard
output or written whole to OUT. Exits with 1
when the pass gives no date.</source>
        <translation>Les événements de la carte en iCalendar (.ics) :
son événement, son trajet ou ses dates
pertinentes, sur la sortie standard ou écrits en
entier dans OUT. Se termine par 1 quand la carte
ne donne aucune date.</translation>
    </message>
    <message>
        <source>Asks the pass&apos;s web service for its latest
version: not modified, or updated with what
changed, the new package written whole to NEW
(nothing without -o). Exits with 1 when the
service fails or its package is refused.</source>
        <translation>Demande au service web de la carte sa dernière
version : non modifiée, ou mise à jour avec ce qui
a changé, le nouveau paquet écrit en entier dans
NEW (rien sans -o). Se termine par 1 quand le
service échoue ou que son paquet est refusé.</translation>
    </message>
    <message>
        <source>The passes kept in a store: the shared store of
Tessera&apos;s programs, or the folder of --store.</source>
        <translation>Les cartes conservées dans un magasin : le magasin
commun des programmes Tessera, ou le dossier de
--store.</translation>
    </message>
    <message>
        <source>Adds each pass, or each pass of a bundle: one
line each, added, replaced, unchanged or
refused, with its ID or the reason.</source>
        <translation>Ajoute chaque carte, ou chaque carte d’un lot :
une ligne chacune, ajoutée, remplacée, inchangée
ou refusée, avec son ID ou le motif.</translation>
    </message>
    <message>
        <source>The passes in the store&apos;s order: ID, style,
organisation, description, relevant date, and
expired, voided or not authentic.</source>
        <translation>Les cartes dans l’ordre du magasin : ID, style,
organisation, description, date pertinente, et
expirée, annulée ou non authentique.</translation>
    </message>
    <message>
        <source>What the store keeps of the pass, then the pass
as show writes it.</source>
        <translation>Ce que le magasin conserve de la carte, puis la
carte telle que show l’écrit.</translation>
    </message>
    <message>
        <source>Writes the package exactly as it was added.</source>
        <translation>Écrit le paquet exactement tel qu’il a été ajouté.</translation>
    </message>
    <message>
        <source>Removes the pass, with its previous version.</source>
        <translation>Supprime la carte, avec sa version précédente.</translation>
    </message>
    <message>
        <source>The passes to suggest now (or --at) and here
(--near), the most pressing first: why, the
date or distance, the relevant text.</source>
        <translation>Les cartes à suggérer maintenant (ou à --at) et
ici (--near), les plus pressantes d’abord :
pourquoi, la date ou la distance, le texte
pertinent.</translation>
    </message>
    <message>
        <source>Asks the web service of the pass ID, or of
each updatable pass, for its latest version and
stores it: one line each, updated with its
notifications, not modified, failed or skipped
with the reason.</source>
        <translation>Demande au service web de la carte ID, ou de
chaque carte actualisable, sa dernière version et
la conserve : une ligne chacune, mise à jour avec
ses notifications, non modifiée, en échec ou
ignorée avec le motif.</translation>
    </message>
</context>
<context>
    <name>UpdateCommand</name>
    <message>
        <source>--ca: cannot read %1: %2</source>
        <translation>--ca : impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>--ca: %1 holds no PEM certificate</source>
        <translation>--ca : %1 ne contient aucun certificat PEM</translation>
    </message>
    <message>
        <source>--trust: cannot read %1: %2</source>
        <translation>--trust : impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>--trust: %1 holds no certificate (PEM or DER)</source>
        <translation>--trust : %1 ne contient aucun certificat (PEM ou DER)</translation>
    </message>
    <message>
        <source>not modified</source>
        <translation>non modifiée</translation>
    </message>
    <message>
        <source>updated (not written: no --output)</source>
        <translation>mise à jour (non écrite : pas de --output)</translation>
    </message>
    <message>
        <source>updated, written to %1</source>
        <translation>mise à jour, écrite dans %1</translation>
    </message>
    <message>
        <source>update writes the new package to a file: --output FILE</source>
        <translation>update écrit le nouveau paquet dans un fichier : --output FICHIER</translation>
    </message>
    <message>
        <source>the service did not answer the fetch of a pass</source>
        <translation>le service n’a pas répondu à la demande d’une carte</translation>
    </message>
    <message>
        <source>the new package does not open</source>
        <translation>le nouveau paquet ne s’ouvre pas</translation>
    </message>
</context>
<context>
    <name>UsageError</name>
    <message>
        <source>Try &apos;%1&apos; for more information.</source>
        <translation>Essayez « %1 » pour en savoir plus.</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>aucune commande indiquée</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>commande « %1 » inconnue</translation>
    </message>
    <message>
        <source>%1 needs an action: %2 or %3</source>
        <translation>%1 demande une action : %2 ou %3</translation>
    </message>
    <message>
        <source>unknown %1 action &quot;%2&quot;</source>
        <translation>action « %2 » de %1 inconnue</translation>
    </message>
    <message>
        <source>%1 has no option --%2</source>
        <translation>%1 n’a pas d’option --%2</translation>
    </message>
    <message>
        <source>%1 needs %2</source>
        <translation>%1 demande %2</translation>
    </message>
    <message>
        <source>too many arguments for %1</source>
        <translation>trop d’arguments pour %1</translation>
    </message>
    <message>
        <source>standard input (-) can be read only once</source>
        <translation>l’entrée standard (-) ne peut être lue qu’une fois</translation>
    </message>
    <message>
        <source>--ratio wants 1, 2 or 3, not &quot;%1&quot;</source>
        <translation>--ratio attend 1, 2 ou 3, pas « %1 »</translation>
    </message>
    <message>
        <source>unknown language tag &quot;%1&quot;</source>
        <translation>étiquette de langue « %1 » inconnue</translation>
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
        <translation>non authentique&#xa0;: %1</translation>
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
