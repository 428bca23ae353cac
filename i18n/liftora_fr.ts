<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
    <context>
        <name>AboutScreen</name>
        <message>
            <source>About Liftora</source>
            <translation>À propos de Liftora</translation>
        </message>
        <message>
            <source>Version %1</source>
            <translation>Version %1</translation>
        </message>
        <message>
            <source>A training planner for strength and fitness: exercises, sets and training phases, stored on this computer and synchronised with your account.</source>
            <translation>Un planificateur d'entraînement pour la force et le fitness : exercices, séries et phases d'entraînement, enregistrés sur cet ordinateur et synchronisés avec votre compte.</translation>
        </message>
        <message>
            <source>Liftora: all rights reserved.</source>
            <translation>Liftora : tous droits réservés.</translation>
        </message>
        <message>
            <source>Liftora is licensed under %1.</source>
            <translation>Liftora est distribué sous la licence %1.</translation>
        </message>
        <message>
            <source>%1 (built with %2)</source>
            <translation>%1 (compilé avec %2)</translation>
        </message>
        <message>
            <source>Compiler</source>
            <translation>Compilateur</translation>
        </message>
        <message>
            <source>Build flavour</source>
            <translation>Variante de compilation</translation>
        </message>
        <message>
            <source>Website</source>
            <translation>Site web</translation>
        </message>
        <message>
            <source>Help and feedback</source>
            <translation>Aide et commentaires</translation>
        </message>
        <message>
            <source>built in</source>
            <translation>intégré</translation>
        </message>
        <message>
            <source>linked</source>
            <translation>lié</translation>
        </message>
        <message>
            <source>Build environment</source>
            <translation>Environnement de compilation</translation>
        </message>
        <message>
            <source>Links</source>
            <translation>Liens</translation>
        </message>
        <message>
            <source>Licences</source>
            <translation>Licences</translation>
        </message>
        <message>
            <source>Liftora is built with these libraries:</source>
            <translation>Liftora utilise ces bibliothèques :</translation>
        </message>
        <message>
            <source>Open the project's page</source>
            <translation>Ouvrir la page du projet</translation>
        </message>
    </context>
    <context>
        <name>AccountSwitch</name>
        <message>
            <source>Sign in with another account?</source>
            <translation>Se connecter avec un autre compte ?</translation>
        </message>
        <message>
            <source>This device still holds 1 change of another account that is not on the server yet.</source>
            <translation>Cet appareil contient encore 1 modification d'un autre compte qui n'est pas encore sur le serveur.</translation>
        </message>
        <message>
            <source>This device still holds %1 changes of another account that are not on the server yet.</source>
            <translation>Cet appareil contient encore %1 modifications d'un autre compte qui ne sont pas encore sur le serveur.</translation>
        </message>
        <message>
            <source>If you sign in now, the data of the other account is removed from this device and these changes are lost.</source>
            <translation>Si vous vous connectez maintenant, les données de l'autre compte seront supprimées de cet appareil et ces modifications seront perdues.</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Sign in anyway</source>
            <translation>Se connecter quand même</translation>
        </message>
    </context>
    <context>
        <name>AiControlBanner</name>
        <message>
            <source>AI assistant is connected and can read this screen</source>
            <translation>L'assistant IA est connecté et peut lire cet écran</translation>
        </message>
        <message>
            <source>AI is running: </source>
            <translation>L'IA exécute : </translation>
        </message>
        <message>
            <source>AI is running: %1</source>
            <translation>L'IA exécute : %1</translation>
        </message>
    </context>
    <context>
        <name>AppScaffold</name>
        <message>
            <source>Menu</source>
            <translation>Menu</translation>
        </message>
    </context>
    <context>
        <name>AppShell</name>
        <message>
            <source>Workout</source>
            <translation>Entraînement</translation>
        </message>
        <message>
            <source>Exercises</source>
            <translation>Exercices</translation>
        </message>
        <message>
            <source>Routines</source>
            <translation>Routines</translation>
        </message>
        <message>
            <source>Workout Plans</source>
            <translation>Plans d'entraînement</translation>
        </message>
        <message>
            <source>Profile</source>
            <translation>Profil</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>Paramètres</translation>
        </message>
        <message>
            <source>Navigate to </source>
            <translation>Naviguer vers </translation>
        </message>
        <message>
            <source>Navigate</source>
            <translation>Navigation</translation>
        </message>
        <message>
            <source>Navigate to %1</source>
            <translation>Naviguer vers %1</translation>
        </message>
    </context>
    <context>
        <name>BirthDatePickerDialog</name>
        <message>
            <source>Previous month</source>
            <translation>Mois précédent</translation>
        </message>
        <message>
            <source>Next month</source>
            <translation>Mois suivant</translation>
        </message>
        <message>
            <source>Year</source>
            <translation>Année</translation>
        </message>
    </context>
    <context>
        <name>CallbackPage</name>
        <message>
            <source>Sign-in successful</source>
            <translation>Connexion réussie</translation>
        </message>
        <message>
            <source>You can close this window now and go back to the app.</source>
            <translation>Vous pouvez maintenant fermer cette fenêtre et revenir à l'application.</translation>
        </message>
    </context>
    <context>
        <name>DataCard</name>
        <message>
            <source>Data</source>
            <translation>Données</translation>
        </message>
        <message>
            <source>A backup holds your exercises, phases, tags, workouts and routines in one file. Photos are not included.</source>
            <translation>Une sauvegarde contient vos exercices, phases, étiquettes, séances et routines dans un seul fichier. Les photos n'en font pas partie.</translation>
        </message>
        <message>
            <source>Export backup</source>
            <translation>Exporter une sauvegarde</translation>
        </message>
        <message>
            <source>Restore backup</source>
            <translation>Restaurer une sauvegarde</translation>
        </message>
        <message>
            <source>Export history (CSV)</source>
            <translation>Exporter l'historique (CSV)</translation>
        </message>
        <message>
            <source>Import history (CSV)</source>
            <translation>Importer l'historique (CSV)</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Liftora backup</source>
            <translation>Sauvegarde Liftora</translation>
        </message>
        <message>
            <source>All files</source>
            <translation>Tous les fichiers</translation>
        </message>
        <message>
            <source>Writing the backup…</source>
            <translation>Écriture de la sauvegarde…</translation>
        </message>
        <message>
            <source>Restoring the backup…</source>
            <translation>Restauration de la sauvegarde…</translation>
        </message>
        <message>
            <source>The backup could not be written: %1</source>
            <translation>La sauvegarde n'a pas pu être écrite : %1</translation>
        </message>
        <message>
            <source>The backup could not be restored: %1</source>
            <translation>La sauvegarde n'a pas pu être restaurée : %1</translation>
        </message>
        <message>
            <source>Backup saved: %1 (%2 rows)</source>
            <translation>Sauvegarde enregistrée : %1 (%2 lignes)</translation>
        </message>
        <message>
            <source>Backup restored: %1 added, %2 replaced, %3 kept</source>
            <translation>Sauvegarde restaurée : %1 ajoutées, %2 remplacées, %3 conservées</translation>
        </message>
        <message>
            <source>Replace this file?</source>
            <translation>Remplacer ce fichier ?</translation>
        </message>
        <message>
            <source>"%1" exists and is not a Liftora backup. Replace it with the backup?</source>
            <translation>« %1 » existe déjà et n'est pas une sauvegarde Liftora. Le remplacer par la sauvegarde ?</translation>
        </message>
        <message>
            <source>Replace</source>
            <translation>Remplacer</translation>
        </message>
        <message>
            <source>Restore this backup?</source>
            <translation>Restaurer cette sauvegarde ?</translation>
        </message>
        <message>
            <source>The rows of "%1" are merged into your data: what is missing here is added, and what the backup holds in a newer version is replaced. Nothing is deleted.</source>
            <translation>Les lignes de « %1 » sont fusionnées avec vos données : ce qui manque ici est ajouté, et ce que la sauvegarde contient dans une version plus récente est remplacé. Rien n'est supprimé.</translation>
        </message>
        <message>
            <source>Photos are not part of a backup and are not restored.</source>
            <translation>Les photos ne font pas partie d'une sauvegarde et ne sont pas restaurées.</translation>
        </message>
        <message>
            <source>Restore</source>
            <translation>Restaurer</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Enregistrer</translation>
        </message>
        <message>
            <source>Backup restored: %1 added, %2 replaced, %3 kept, %4 removed</source>
            <translation>Sauvegarde restaurée : %1 ajoutées, %2 remplacées, %3 conservées, %4 supprimées</translation>
        </message>
        <message>
            <source>Reading the backup…</source>
            <translation>Lecture de la sauvegarde…</translation>
        </message>
        <message>
            <source>%1 added, %2 replaced, %3 kept</source>
            <translation>%1 ajoutées, %2 remplacées, %3 conservées</translation>
        </message>
        <message>
            <source>How should "%1" be restored?</source>
            <translation>Comment restaurer « %1 » ?</translation>
        </message>
        <message>
            <source>Merge</source>
            <translation>Fusionner</translation>
        </message>
        <message>
            <source>What is missing here is added, and what the backup holds in a newer version is replaced. Later changes stay, and what was deleted since stays deleted: %1.</source>
            <translation>Ce qui manque ici est ajouté, et ce que la sauvegarde contient dans une version plus récente est remplacé. Les modifications ultérieures restent, et ce qui a été supprimé depuis reste supprimé : %1.</translation>
        </message>
        <message>
            <source>Back to the backup</source>
            <translation>Revenir à la sauvegarde</translation>
        </message>
        <message>
            <source>Every row of the backup is put back as it was then, and what was deleted since comes back: %1.</source>
            <translation>Chaque ligne de la sauvegarde est remise telle qu’elle était alors, et ce qui a été supprimé depuis revient : %1.</translation>
        </message>
        <message>
            <source>Keep what was added since?</source>
            <translation>Conserver ce qui a été ajouté depuis ?</translation>
        </message>
        <message>
            <source>Keep them</source>
            <translation>Les conserver</translation>
        </message>
        <message>
            <source>Remove them too</source>
            <translation>Les supprimer aussi</translation>
        </message>
        <message>
            <source>Rows added after the backup was written (exercises, sets, workouts and the like): %1. They stay unless they are removed too; the running workout always stays.</source>
            <translation>Lignes ajoutées après l’écriture de la sauvegarde (exercices, séries, séances et autres) : %1. Elles restent, sauf si vous les supprimez aussi ; la séance en cours reste toujours.</translation>
        </message>
    </context>
    <context>
        <name>DeleteAccount</name>
        <message>
            <source>Really delete the account?</source>
            <translation>Vraiment supprimer le compte ?</translation>
        </message>
        <message>
            <source>This action cannot be undone.</source>
            <translation>Cette action est irréversible.</translation>
        </message>
        <message>
            <source>The following will be deleted permanently:</source>
            <translation>Les éléments suivants seront supprimés définitivement :</translation>
        </message>
        <message>
            <source>All phases, exercises and tags</source>
            <translation>Toutes les phases, tous les exercices et tags</translation>
        </message>
        <message>
            <source>All workout configurations and sets</source>
            <translation>Toutes les configurations d'entraînement et séries</translation>
        </message>
        <message>
            <source>Your profile including settings</source>
            <translation>Votre profil, paramètres compris</translation>
        </message>
        <message>
            <source>Email and password are not reserved for a later fresh start — you can register again with the same email.</source>
            <translation>L'e-mail et le mot de passe ne sont pas réservés pour un nouveau départ ultérieur — vous pouvez vous réinscrire avec le même e-mail.</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Yes, delete account</source>
            <translation>Oui, supprimer le compte</translation>
        </message>
        <message>
            <source>Deletion failed</source>
            <translation>Échec de la suppression</translation>
        </message>
        <message>
            <source>The account could not be deleted. Please check your internet connection and try again.</source>
            <translation>Le compte n'a pas pu être supprimé. Veuillez vérifier votre connexion Internet et réessayer.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Export backup first</source>
            <translation>Exporter d'abord une sauvegarde</translation>
        </message>
        <message>
            <source>Your Liftora account</source>
            <translation>Votre compte Liftora</translation>
        </message>
    </context>
    <context>
        <name>EditProfileScreen</name>
        <message>
            <source>Set display name</source>
            <translation>Définir le nom</translation>
        </message>
        <message>
            <source>Set birth date</source>
            <translation>Définir la date de naissance</translation>
        </message>
        <message>
            <source>Set body weight</source>
            <translation>Définir le poids</translation>
        </message>
        <message>
            <source>Set locale</source>
            <translation>Définir la langue</translation>
        </message>
        <message>
            <source>Save profile</source>
            <translation>Enregistrer le profil</translation>
        </message>
        <message>
            <source>Cancel edit</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>Edit profile</source>
            <translation>Modifier le profil</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Enregistrer</translation>
        </message>
        <message>
            <source>Display name</source>
            <translation>Nom affiché</translation>
        </message>
        <message>
            <source>Birth date</source>
            <translation>Date de naissance</translation>
        </message>
        <message>
            <source>Remove birth date</source>
            <translation>Supprimer la date de naissance</translation>
        </message>
        <message>
            <source>Body weight</source>
            <translation>Poids corporel</translation>
        </message>
        <message>
            <source>Language (BCP 47)</source>
            <translation>Langue (BCP 47)</translation>
        </message>
        <message>
            <source>e.g. de-CH, en-US, fr-FR</source>
            <translation>p. ex. de-CH, en-US, fr-FR</translation>
        </message>
        <message>
            <source>At most 100 characters</source>
            <translation>100 caractères au maximum</translation>
        </message>
        <message>
            <source>Invalid number</source>
            <translation>Nombre invalide</translation>
        </message>
        <message>
            <source>Value between 20 and 400 kg</source>
            <translation>Valeur entre 20 et 400 kg</translation>
        </message>
        <message>
            <source>Saving failed: %1</source>
            <translation>Échec de l'enregistrement : %1</translation>
        </message>
        <message>
            <source>Value between %1 and %2 %3</source>
            <translation>Valeur entre %1 et %2 %3</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>Langue</translation>
        </message>
    </context>
    <context>
        <name>ExerciseCard</name>
        <message>
            <source>Delete</source>
            <translation>Supprimer</translation>
        </message>
    </context>
    <context>
        <name>ExerciseFilterBar</name>
        <message>
            <source>Search exercises</source>
            <translation>Rechercher des exercices</translation>
        </message>
    </context>
    <context>
        <name>ExerciseForm</name>
        <message>
            <source>New</source>
            <translation>Nouveau</translation>
        </message>
        <message>
            <source>Sets copied</source>
            <translation>Séries copiées</translation>
        </message>
        <message>
            <source>Sets pasted</source>
            <translation>Séries collées</translation>
        </message>
        <message>
            <source>Confirm</source>
            <translation>Confirmer</translation>
        </message>
        <message>
            <source>Replace existing sets with copied sets?</source>
            <translation>Remplacer les séries existantes par les séries copiées ?</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Name is required</source>
            <translation>Le nom est obligatoire</translation>
        </message>
        <message>
            <source>This exercise was deleted elsewhere</source>
            <translation>Cet exercice a été supprimé ailleurs</translation>
        </message>
        <message>
            <source>Discard</source>
            <translation>Abandonner</translation>
        </message>
        <message>
            <source>Discard the new exercise?</source>
            <translation>Abandonner le nouvel exercice ?</translation>
        </message>
        <message>
            <source>Without a name it cannot be saved. Its sets are removed too.</source>
            <translation>Sans nom, l'exercice ne peut pas être enregistré. Ses séries sont également supprimées.</translation>
        </message>
        <message>
            <source>New exercise discarded</source>
            <translation>Nouvel exercice abandonné</translation>
        </message>
    </context>
    <context>
        <name>ExerciseFormActions</name>
        <message>
            <source>Set exercise name</source>
            <translation>Définir le nom de l'exercice</translation>
        </message>
        <message>
            <source>Set description</source>
            <translation>Définir la description</translation>
        </message>
        <message>
            <source>Set exercise type</source>
            <translation>Définir le type d'exercice</translation>
        </message>
        <message>
            <source>Set intensity unit</source>
            <translation>Définir l'unité d'intensité</translation>
        </message>
        <message>
            <source>Set exercise photo</source>
            <translation>Définir la photo</translation>
        </message>
        <message>
            <source>Toggle tag</source>
            <translation>Basculer le tag</translation>
        </message>
        <message>
            <source>Select phase</source>
            <translation>Sélectionner la phase</translation>
        </message>
        <message>
            <source>Add set</source>
            <translation>Ajouter une série</translation>
        </message>
        <message>
            <source>Update set</source>
            <translation>Mettre à jour la série</translation>
        </message>
        <message>
            <source>Delete set</source>
            <translation>Supprimer la série</translation>
        </message>
        <message>
            <source>Copy sets</source>
            <translation>Copier les séries</translation>
        </message>
        <message>
            <source>Paste sets</source>
            <translation>Coller les séries</translation>
        </message>
        <message>
            <source>Save and close</source>
            <translation>Enregistrer et fermer</translation>
        </message>
        <message>
            <source>Discard changes</source>
            <translation>Annuler les modifications</translation>
        </message>
        <message>
            <source>Insert set</source>
            <translation>Insérer une série</translation>
        </message>
        <message>
            <source>Reorder sets</source>
            <translation>Réordonner les séries</translation>
        </message>
    </context>
    <context>
        <name>ExerciseFormScreen</name>
        <message>
            <source>Back</source>
            <translation>Retour</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>Modifier</translation>
        </message>
        <message>
            <source>Add Exercise</source>
            <translation>Ajouter un exercice</translation>
        </message>
        <message>
            <source>Photo</source>
            <translation>Photo</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Nom</translation>
        </message>
        <message>
            <source>Description</source>
            <translation>Description</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>Type</translation>
        </message>
        <message>
            <source>Load</source>
            <translation>Charge</translation>
        </message>
        <message>
            <source>Tags</source>
            <translation>Étiquettes</translation>
        </message>
        <message>
            <source>No tags selected</source>
            <translation>Aucun tag sélectionné</translation>
        </message>
        <message>
            <source>Sets</source>
            <translation>Séries</translation>
        </message>
        <message>
            <source>New Set</source>
            <translation>Nouvelle série</translation>
        </message>
        <message>
            <source>Working</source>
            <translation>Série de travail</translation>
        </message>
        <message>
            <source>Rest</source>
            <translation>Repos</translation>
        </message>
        <message>
            <source>Copy sets</source>
            <translation>Copier les séries</translation>
        </message>
        <message>
            <source>Paste sets</source>
            <translation>Coller les séries</translation>
        </message>
        <message>
            <source>New exercise</source>
            <translation>Nouvel exercice</translation>
        </message>
        <message>
            <source>Records and progress</source>
            <translation>Records et progression</translation>
        </message>
        <message>
            <source>Discard</source>
            <translation>Abandonner</translation>
        </message>
    </context>
    <context>
        <name>ExerciseLibrary</name>
        <message>
            <source>The exercise library could not be read.</source>
            <translation>La bibliothèque d'exercices n'a pas pu être lue.</translation>
        </message>
        <message>
            <source>The exercise library could not be read. Your own exercises work as before.</source>
            <translation>La bibliothèque d'exercices n'a pas pu être lue. Vos propres exercices fonctionnent comme avant.</translation>
        </message>
        <message>
            <source>Search the exercise library</source>
            <translation>Rechercher dans la bibliothèque d'exercices</translation>
        </message>
        <message>
            <source>Add exercises from the library</source>
            <translation>Ajouter des exercices de la bibliothèque</translation>
        </message>
    </context>
    <context>
        <name>ExercisePicker</name>
        <message>
            <source>Add %1</source>
            <translation>Ajouter %1</translation>
        </message>
    </context>
    <context>
        <name>ExerciseProgress</name>
        <message>
            <source>Heaviest load</source>
            <translation>Charge la plus lourde</translation>
        </message>
        <message>
            <source>Best estimated one-rep max</source>
            <translation>Meilleur 1RM estimé</translation>
        </message>
        <message>
            <source>Most reps</source>
            <translation>Plus de répétitions</translation>
        </message>
        <message>
            <source>Longest time</source>
            <translation>Temps le plus long</translation>
        </message>
        <message>
            <source>Longest distance</source>
            <translation>Distance la plus longue</translation>
        </message>
        <message>
            <source>Read records</source>
            <translation>Lire les records</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1 : %2</translation>
        </message>
    </context>
    <context>
        <name>ExerciseProgressScreen</name>
        <message>
            <source>Progress: %1</source>
            <translation>Progression : %1</translation>
        </message>
        <message>
            <source>Progress</source>
            <translation>Progression</translation>
        </message>
        <message>
            <source>Personal records</source>
            <translation>Records personnels</translation>
        </message>
        <message>
            <source>No finished workout with this exercise yet</source>
            <translation>Pas encore d'entraînement terminé avec cet exercice</translation>
        </message>
        <message>
            <source>Best estimated one-rep max</source>
            <translation>Meilleur 1RM estimé</translation>
        </message>
        <message>
            <source>Volume per workout</source>
            <translation>Volume par entraînement</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1 : %2</translation>
        </message>
        <message>
            <source>3 months</source>
            <translation>3 mois</translation>
        </message>
        <message>
            <source>1 year</source>
            <translation>1 an</translation>
        </message>
        <message>
            <source>All</source>
            <translation>Tout</translation>
        </message>
        <message>
            <source>No finished workout in this period</source>
            <translation>Aucune séance terminée sur cette période</translation>
        </message>
    </context>
    <context>
        <name>ExerciseType</name>
        <message>
            <source>Repetitions</source>
            <translation>Répétitions</translation>
        </message>
        <message>
            <source>Timer</source>
            <translation>Minuteur</translation>
        </message>
        <message>
            <source>Stopwatch</source>
            <translation>Chronomètre</translation>
        </message>
        <message>
            <source>Distance</source>
            <translation>Distance</translation>
        </message>
    </context>
    <context>
        <name>ExercisesScreen</name>
        <message>
            <source>Delete</source>
            <translation>Supprimer</translation>
        </message>
        <message>
            <source>Really delete this exercise?</source>
            <translation>Vraiment supprimer cet exercice ?</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Create new exercise</source>
            <translation>Créer un nouvel exercice</translation>
        </message>
        <message>
            <source>Edit exercise</source>
            <translation>Modifier l'exercice</translation>
        </message>
        <message>
            <source>Delete exercise</source>
            <translation>Supprimer l'exercice</translation>
        </message>
        <message>
            <source>No exercises yet</source>
            <translation>Pas encore d'exercices</translation>
        </message>
        <message>
            <source>Add Exercise</source>
            <translation>Ajouter un exercice</translation>
        </message>
        <message>
            <source>No exercise matches</source>
            <translation>Aucun exercice ne correspond</translation>
        </message>
        <message>
            <source>Really delete the exercise "%1"?</source>
            <translation>Vraiment supprimer l'exercice « %1 » ?</translation>
        </message>
        <message>
            <source>Error: %1</source>
            <translation>Erreur : %1</translation>
        </message>
        <message>
            <source>Browse the library</source>
            <translation>Parcourir la bibliothèque</translation>
        </message>
    </context>
    <context>
        <name>ForgotPasswordDialog</name>
        <message>
            <source>Reset password</source>
            <translation>Réinitialiser le mot de passe</translation>
        </message>
        <message>
            <source>Email sent</source>
            <translation>E-mail envoyé</translation>
        </message>
        <message>
            <source>Enter your email address. We will send you a link to set a new password.</source>
            <translation>Saisissez votre adresse e-mail. Nous vous enverrons un lien pour définir un nouveau mot de passe.</translation>
        </message>
        <message>
            <source>If an account with this email exists, we have sent instructions for resetting your password.</source>
            <translation>Si un compte existe avec cet e-mail, nous avons envoyé les instructions pour réinitialiser votre mot de passe.</translation>
        </message>
        <message>
            <source>Click the link in the email, set a new password, then sign in here again.</source>
            <translation>Cliquez sur le lien dans l'e-mail, définissez un nouveau mot de passe, puis reconnectez-vous ici.</translation>
        </message>
        <message>
            <source>Email</source>
            <translation>E-mail</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Request link</source>
            <translation>Demander le lien</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>If an account with this email exists, we have sent instructions for resetting your password.

Click the link in the email, set a new password, then sign in here again.</source>
            <translation>Si un compte existe avec cet e-mail, nous avons envoyé les instructions pour réinitialiser votre mot de passe.

Cliquez sur le lien dans l'e-mail, définissez un nouveau mot de passe, puis reconnectez-vous ici.</translation>
        </message>
    </context>
    <context>
        <name>HistoryCsv</name>
        <message>
            <source>Export history as CSV</source>
            <translation>Exporter l'historique en CSV</translation>
        </message>
        <message>
            <source>Import history from CSV</source>
            <translation>Importer l'historique depuis un CSV</translation>
        </message>
        <message>
            <source>Workouts</source>
            <translation>Entraînements</translation>
        </message>
        <message>
            <source>Sets</source>
            <translation>Séries</translation>
        </message>
        <message>
            <source>Exercises</source>
            <translation>Exercices</translation>
        </message>
        <message>
            <source>Workouts already in your history (skipped)</source>
            <translation>Entraînements déjà dans votre historique (ignorés)</translation>
        </message>
        <message>
            <source>and %1 more</source>
            <translation>et %1 de plus</translation>
        </message>
        <message>
            <source>Line %1: %2</source>
            <translation>Ligne %1 : %2</translation>
        </message>
        <message>
            <source>Nothing can be imported until these lines are fixed in the file.</source>
            <translation>Rien ne peut être importé tant que ces lignes ne sont pas corrigées dans le fichier.</translation>
        </message>
        <message>
            <source>Everything in this file is already in your history.</source>
            <translation>Tout le contenu de ce fichier est déjà dans votre historique.</translation>
        </message>
        <message>
            <source>%1 of %2 sets</source>
            <translation>%1 sur %2 séries</translation>
        </message>
        <message>
            <source>History imported: %1 workouts, %2 sets, %3 new exercises; %4 workouts were already there.</source>
            <translation>Historique importé : %1 entraînements, %2 séries, %3 nouveaux exercices ; %4 entraînements étaient déjà présents.</translation>
        </message>
        <message>
            <source>Import cancelled; nothing was changed.</source>
            <translation>Import annulé ; rien n'a été modifié.</translation>
        </message>
        <message>
            <source>Import failed: %1</source>
            <translation>Échec de l'import : %1</translation>
        </message>
        <message>
            <source>History exported: %1 workouts, %2 sets.</source>
            <translation>Historique exporté : %1 entraînements, %2 séries.</translation>
        </message>
        <message>
            <source>Export failed: %1</source>
            <translation>Échec de l'export : %1</translation>
        </message>
        <message>
            <source>The file cannot be imported: %1</source>
            <translation>Le fichier ne peut pas être importé : %1</translation>
        </message>
        <message>
            <source>CSV files</source>
            <translation>Fichiers CSV</translation>
        </message>
        <message>
            <source>All files</source>
            <translation>Tous les fichiers</translation>
        </message>
        <message>
            <source>Replace this file?</source>
            <translation>Remplacer ce fichier ?</translation>
        </message>
        <message>
            <source>"%1" exists and is not a Liftora history export. Replace it with the history?</source>
            <translation>« %1 » existe et n'est pas un export d'historique Liftora. Le remplacer par l'historique ?</translation>
        </message>
        <message>
            <source>Replace</source>
            <translation>Remplacer</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Writing the history…</source>
            <translation>Écriture de l'historique…</translation>
        </message>
        <message>
            <source>Reading the file…</source>
            <translation>Lecture du fichier…</translation>
        </message>
        <message>
            <source>Strong export</source>
            <translation>Export Strong</translation>
        </message>
        <message>
            <source>Strong export (older layout)</source>
            <translation>Export Strong (ancienne présentation)</translation>
        </message>
        <message>
            <source>Hevy export</source>
            <translation>Export Hevy</translation>
        </message>
        <message>
            <source>FitNotes export</source>
            <translation>Export FitNotes</translation>
        </message>
        <message>
            <source>Liftora history CSV</source>
            <translation>Historique Liftora en CSV</translation>
        </message>
        <message>
            <source>From %1 to %2</source>
            <translation>Du %1 au %2</translation>
        </message>
        <message>
            <source>Rest timer rows passed over (they are pauses, not sets): %1</source>
            <translation>Lignes de minuteur de repos ignorées (ce sont des pauses, pas des séries) : %1</translation>
        </message>
        <message>
            <source>Superset groups, not kept (their %1 sets are imported one by one): %2</source>
            <translation>Groupes de supersets, non conservés (leurs %1 séries sont importées une à une) : %2</translation>
        </message>
        <message>
            <source>Exercise categories, not kept: %1</source>
            <translation>Catégories d'exercices, non conservées : %1</translation>
        </message>
        <message>
            <source>Import</source>
            <translation>Importer</translation>
        </message>
        <message>
            <source>Import the %1 readable workouts</source>
            <translation>Importer les %1 séances lisibles</translation>
        </message>
        <message>
            <source>Exercises already in your catalogue</source>
            <translation>Exercices déjà dans votre catalogue</translation>
        </message>
        <message>
            <source>%1 (%2, %3)</source>
            <translation>%1 (%2, %3)</translation>
        </message>
        <message>
            <source>These lines are left out; the rest can be imported.</source>
            <translation>Ces lignes sont laissées de côté ; le reste peut être importé.</translation>
        </message>
        <message>
            <source>%1 (from the library for “%2”: %3, %4)</source>
            <translation>%1 (de la bibliothèque pour « %2 » : %3, %4)</translation>
        </message>
    </context>
    <context>
        <name>HistoryImportDialog</name>
        <message>
            <source>Importing history…</source>
            <translation>Import de l'historique…</translation>
        </message>
        <message>
            <source>Import history</source>
            <translation>Importer l'historique</translation>
        </message>
        <message>
            <source>New exercises that will be created: %1</source>
            <translation>Nouveaux exercices qui seront créés : %1</translation>
        </message>
        <message>
            <source>Lines that cannot be read: %1</source>
            <translation>Lignes illisibles : %1</translation>
        </message>
        <message>
            <source>Import progress</source>
            <translation>Progression de l'import</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Import</source>
            <translation>Importer</translation>
        </message>
        <message>
            <source>Weights in this file are in:</source>
            <translation>Les poids de ce fichier sont en :</translation>
        </message>
        <message>
            <source>Distances:</source>
            <translation>Distances :</translation>
        </message>
        <message>
            <source>Not kept from this file:</source>
            <translation>Non conservé de ce fichier :</translation>
        </message>
    </context>
    <context>
        <name>InlineValueInput</name>
        <message>
            <source>Not a number</source>
            <translation>Pas un nombre</translation>
        </message>
    </context>
    <context>
        <name>LanguageChoice</name>
        <message>
            <source>Language</source>
            <translation>Langue</translation>
        </message>
    </context>
    <context>
        <name>LibraryFacts</name>
        <message>
            <source>Primary muscles</source>
            <translation>Muscles principaux</translation>
        </message>
        <message>
            <source>Secondary muscles</source>
            <translation>Muscles secondaires</translation>
        </message>
        <message>
            <source>Equipment</source>
            <translation>Équipement</translation>
        </message>
        <message>
            <source>How to</source>
            <translation>Exécution</translation>
        </message>
    </context>
    <context>
        <name>LibraryRowCard</name>
        <message>
            <source>Deselect</source>
            <translation>Désélectionner</translation>
        </message>
        <message>
            <source>Select</source>
            <translation>Sélectionner</translation>
        </message>
        <message>
            <source>Added</source>
            <translation>Ajouté</translation>
        </message>
    </context>
    <context>
        <name>LibraryScreen</name>
        <message>
            <source>Exercise library</source>
            <translation>Bibliothèque d'exercices</translation>
        </message>
        <message>
            <source>The exercise library could not be read. Your own exercises work as before.</source>
            <translation>La bibliothèque d'exercices n'a pas pu être lue. Vos propres exercices fonctionnent comme avant.</translation>
        </message>
        <message>
            <source>Search the library</source>
            <translation>Rechercher dans la bibliothèque</translation>
        </message>
        <message>
            <source>Muscle</source>
            <translation>Muscle</translation>
        </message>
        <message>
            <source>Equipment</source>
            <translation>Équipement</translation>
        </message>
        <message>
            <source>No library exercise matches</source>
            <translation>Aucun exercice de la bibliothèque ne correspond</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>In your exercises as "%1".</source>
            <translation>Dans vos exercices sous le nom « %1 ».</translation>
        </message>
        <message>
            <source>Add to my exercises</source>
            <translation>Ajouter à mes exercices</translation>
        </message>
        <message>
            <source>Clear selection</source>
            <translation>Effacer la sélection</translation>
        </message>
        <message>
            <source>Add %1 to my exercises</source>
            <translation>Ajouter %1 à mes exercices</translation>
        </message>
        <message>
            <source>All muscles</source>
            <translation>Tous les muscles</translation>
        </message>
        <message>
            <source>All equipment</source>
            <translation>Tout l'équipement</translation>
        </message>
        <message>
            <source>Already in your exercises</source>
            <translation>Déjà dans vos exercices</translation>
        </message>
        <message>
            <source>"%1" is in your exercises already. Add it again?</source>
            <translation>« %1 » est déjà dans vos exercices. L'ajouter à nouveau ?</translation>
        </message>
        <message>
            <source>These are in your exercises already: %1. Add them again?</source>
            <translation>Ceux-ci sont déjà dans vos exercices : %1. Les ajouter à nouveau ?</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Add again</source>
            <translation>Ajouter à nouveau</translation>
        </message>
        <message>
            <source>"%1" was added to your exercises.</source>
            <translation>« %1 » a été ajouté à vos exercices.</translation>
        </message>
        <message>
            <source>Exercises added: %1</source>
            <translation>Exercices ajoutés : %1</translation>
        </message>
        <message>
            <source>The exercises could not be added.</source>
            <translation>Les exercices n'ont pas pu être ajoutés.</translation>
        </message>
    </context>
    <context>
        <name>LoadUnit</name>
        <message>
            <source>Bodyweight</source>
            <translation>Poids du corps</translation>
        </message>
        <message>
            <source>Weight</source>
            <translation>Poids</translation>
        </message>
        <message>
            <source>Percent</source>
            <translation>Pourcentage</translation>
        </message>
        <message>
            <source>Level</source>
            <translation>Niveau</translation>
        </message>
        <message>
            <source>Band Color</source>
            <translation>Couleur de bande</translation>
        </message>
    </context>
    <context>
        <name>LoginScreen</name>
        <message>
            <source>Please sign in</source>
            <translation>Veuillez vous connecter</translation>
        </message>
        <message>
            <source>Create a new account</source>
            <translation>Créer un nouveau compte</translation>
        </message>
        <message>
            <source>Email</source>
            <translation>E-mail</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Mot de passe</translation>
        </message>
        <message>
            <source>Confirm password</source>
            <translation>Confirmer le mot de passe</translation>
        </message>
        <message>
            <source>Forgot password?</source>
            <translation>Mot de passe oublié ?</translation>
        </message>
        <message>
            <source>Sign in</source>
            <translation>Se connecter</translation>
        </message>
        <message>
            <source>Register</source>
            <translation>S'inscrire</translation>
        </message>
        <message>
            <source>No account yet? Register</source>
            <translation>Pas encore de compte ? S'inscrire</translation>
        </message>
        <message>
            <source>Already have an account? Sign in</source>
            <translation>Vous avez déjà un compte ? Se connecter</translation>
        </message>
        <message>
            <source>or</source>
            <translation>ou</translation>
        </message>
        <message>
            <source>Sign in with Google</source>
            <translation>Se connecter avec Google</translation>
        </message>
        <message>
            <source>Sign in with Apple</source>
            <translation>Se connecter avec Apple</translation>
        </message>
        <message>
            <source>Coming soon — needs the Apple Developer Program</source>
            <translation>Bientôt disponible — nécessite l'Apple Developer Program</translation>
        </message>
        <message>
            <source>Confirm your email</source>
            <translation>Confirmez votre e-mail</translation>
        </message>
        <message>
            <source>We sent a confirmation link to</source>
            <translation>Nous avons envoyé un lien de confirmation à</translation>
        </message>
        <message>
            <source>Click the link, then "Check again".</source>
            <translation>Cliquez sur le lien, puis sur « Vérifier à nouveau ».</translation>
        </message>
        <message>
            <source>DEV: MailHog UI at %1</source>
            <translation>DEV : interface MailHog sur %1</translation>
        </message>
        <message>
            <source>Check again</source>
            <translation>Vérifier à nouveau</translation>
        </message>
        <message>
            <source>Checking…</source>
            <translation>Vérification…</translation>
        </message>
        <message>
            <source>Your email is not confirmed yet.</source>
            <translation>Votre e-mail n'est pas encore confirmé.</translation>
        </message>
        <message>
            <source>Sending…</source>
            <translation>Envoi…</translation>
        </message>
        <message>
            <source>Send confirmation email again</source>
            <translation>Renvoyer l'e-mail de confirmation</translation>
        </message>
        <message>
            <source>Back to sign-in</source>
            <translation>Retour à la connexion</translation>
        </message>
        <message>
            <source>Email missing</source>
            <translation>E-mail manquant</translation>
        </message>
        <message>
            <source>Invalid email</source>
            <translation>E-mail invalide</translation>
        </message>
        <message>
            <source>Password missing</source>
            <translation>Mot de passe manquant</translation>
        </message>
        <message>
            <source>At least 8 characters</source>
            <translation>Au moins 8 caractères</translation>
        </message>
        <message>
            <source>Please repeat the password</source>
            <translation>Veuillez répéter le mot de passe</translation>
        </message>
        <message>
            <source>Passwords do not match</source>
            <translation>Les mots de passe ne correspondent pas</translation>
        </message>
        <message>
            <source>Confirmation email sent again</source>
            <translation>E-mail de confirmation renvoyé</translation>
        </message>
        <message>
            <source>Sending failed: %1</source>
            <translation>Échec de l'envoi : %1</translation>
        </message>
        <message>
            <source>Request failed: %1</source>
            <translation>Échec de la demande : %1</translation>
        </message>
    </context>
    <context>
        <name>NameColorDialog</name>
        <message>
            <source>Name</source>
            <translation>Nom</translation>
        </message>
        <message>
            <source>Color</source>
            <translation>Couleur</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Enregistrer</translation>
        </message>
    </context>
    <context>
        <name>PageFrame</name>
        <message>
            <source>Back</source>
            <translation>Retour</translation>
        </message>
    </context>
    <context>
        <name>PageScrollBar</name>
        <message>
            <source>Scroll position</source>
            <translation>Position de défilement</translation>
        </message>
    </context>
    <context>
        <name>PhaseSelectorSheet</name>
        <message>
            <source>Active Phase</source>
            <translation>Phase active</translation>
        </message>
    </context>
    <context>
        <name>PhasesScreen</name>
        <message>
            <source>Cannot delete the last phase</source>
            <translation>Impossible de supprimer la dernière phase</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>Modifier</translation>
        </message>
        <message>
            <source>Add Phase</source>
            <translation>Ajouter une phase</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Supprimer</translation>
        </message>
        <message>
            <source>Really delete this phase?</source>
            <translation>Vraiment supprimer cette phase ?</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Create phase</source>
            <translation>Créer une phase</translation>
        </message>
        <message>
            <source>Update phase</source>
            <translation>Mettre à jour la phase</translation>
        </message>
        <message>
            <source>Delete phase</source>
            <translation>Supprimer la phase</translation>
        </message>
        <message>
            <source>Set active phase</source>
            <translation>Définir la phase active</translation>
        </message>
        <message>
            <source>List phases</source>
            <translation>Lister les phases</translation>
        </message>
        <message>
            <source>Phases</source>
            <translation>Phases</translation>
        </message>
        <message>
            <source>Active</source>
            <translation>Active</translation>
        </message>
        <message>
            <source>Set as active</source>
            <translation>Définir comme active</translation>
        </message>
        <message>
            <source>This phase was deleted elsewhere</source>
            <translation>Cette phase a été supprimée ailleurs</translation>
        </message>
    </context>
    <context>
        <name>PhotoService</name>
        <message>
            <source>Choose a photo</source>
            <translation>Choisir une photo</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>Images</translation>
        </message>
        <message>
            <source>Images (%1)</source>
            <translation>Images (%1)</translation>
        </message>
    </context>
    <context>
        <name>PlansScreen</name>
        <message>
            <source>No plans yet</source>
            <translation>Pas encore de plans</translation>
        </message>
    </context>
    <context>
        <name>ProfileScreen</name>
        <message>
            <source>Open profile editor</source>
            <translation>Ouvrir l'éditeur de profil</translation>
        </message>
        <message>
            <source>Could not load the profile</source>
            <translation>Impossible de charger le profil</translation>
        </message>
        <message>
            <source>Try again</source>
            <translation>Réessayer</translation>
        </message>
        <message>
            <source>Edit profile</source>
            <translation>Modifier le profil</translation>
        </message>
        <message>
            <source>Sign out</source>
            <translation>Se déconnecter</translation>
        </message>
        <message>
            <source>Email verified</source>
            <translation>E-mail vérifié</translation>
        </message>
        <message>
            <source>Email not verified</source>
            <translation>E-mail non vérifié</translation>
        </message>
        <message>
            <source>Account</source>
            <translation>Compte</translation>
        </message>
        <message>
            <source>Member since</source>
            <translation>Membre depuis</translation>
        </message>
        <message>
            <source>Birthday</source>
            <translation>Date de naissance</translation>
        </message>
        <message>
            <source>Body weight</source>
            <translation>Poids corporel</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>Langue</translation>
        </message>
        <message>
            <source>Danger zone</source>
            <translation>Zone de danger</translation>
        </message>
        <message>
            <source>Deleting your account is permanent and cannot be undone. All your data will be removed.</source>
            <translation>La suppression du compte est définitive et irréversible. Toutes vos données seront supprimées.</translation>
        </message>
        <message>
            <source>Delete account</source>
            <translation>Supprimer le compte</translation>
        </message>
        <message>
            <source>Deleting the account needs a connection to the server.</source>
            <translation>La suppression du compte nécessite une connexion au serveur.</translation>
        </message>
    </context>
    <context>
        <name>ProgressChart</name>
        <message>
            <source>best %1</source>
            <translation>meilleur %1</translation>
        </message>
        <message>
            <source>%2  ·  best %1</source>
            <translation>%2  ·  meilleur %1</translation>
        </message>
        <message>
            <source>No values yet.</source>
            <translation>Pas encore de valeurs.</translation>
        </message>
        <message>
            <source>Workouts: %1. Best: %2.</source>
            <translation>Séances : %1. Meilleur : %2.</translation>
        </message>
        <message>
            <source>Workouts: %1.</source>
            <translation>Séances : %1.</translation>
        </message>
    </context>
    <context>
        <name>RestTimer</name>
        <message>
            <source>Rest is over</source>
            <translation>Le repos est terminé</translation>
        </message>
    </context>
    <context>
        <name>RestTimerBar</name>
        <message>
            <source>Rest timer</source>
            <translation>Minuteur de repos</translation>
        </message>
        <message>
            <source>Rest</source>
            <translation>Repos</translation>
        </message>
        <message>
            <source>−15 s</source>
            <translation>−15 s</translation>
        </message>
        <message>
            <source>15 seconds less</source>
            <translation>15 secondes de moins</translation>
        </message>
        <message>
            <source>+15 s</source>
            <translation>+15 s</translation>
        </message>
        <message>
            <source>15 seconds more</source>
            <translation>15 secondes de plus</translation>
        </message>
        <message>
            <source>Skip</source>
            <translation>Passer</translation>
        </message>
    </context>
    <context>
        <name>RoutineEditor</name>
        <message>
            <source>Name is required</source>
            <translation>Le nom est requis</translation>
        </message>
        <message>
            <source>This routine was deleted elsewhere</source>
            <translation>Cette routine a été supprimée ailleurs</translation>
        </message>
        <message>
            <source>Set routine name</source>
            <translation>Définir le nom de la routine</translation>
        </message>
        <message>
            <source>Set description</source>
            <translation>Définir la description</translation>
        </message>
        <message>
            <source>Add exercise</source>
            <translation>Ajouter un exercice</translation>
        </message>
        <message>
            <source>Remove exercise</source>
            <translation>Retirer l'exercice</translation>
        </message>
        <message>
            <source>Move exercise</source>
            <translation>Déplacer l'exercice</translation>
        </message>
        <message>
            <source>Set targets</source>
            <translation>Définir les objectifs</translation>
        </message>
        <message>
            <source>Save and close</source>
            <translation>Enregistrer et fermer</translation>
        </message>
        <message>
            <source>Discard changes</source>
            <translation>Annuler les modifications</translation>
        </message>
        <message>
            <source>Remove "%1" from this routine?</source>
            <translation>Retirer « %1 » de cette routine ?</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>Retirer</translation>
        </message>
    </context>
    <context>
        <name>RoutineEditorScreen</name>
        <message>
            <source>Back</source>
            <translation>Retour</translation>
        </message>
        <message>
            <source>New routine</source>
            <translation>Nouvelle routine</translation>
        </message>
        <message>
            <source>Edit routine</source>
            <translation>Modifier la routine</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Nom</translation>
        </message>
        <message>
            <source>Description</source>
            <translation>Description</translation>
        </message>
        <message>
            <source>Exercises</source>
            <translation>Exercices</translation>
        </message>
        <message>
            <source>No exercises yet. Add them from your catalogue below.</source>
            <translation>Pas encore d'exercices. Ajoutez-les depuis votre catalogue ci-dessous.</translation>
        </message>
        <message>
            <source>Remove from routine</source>
            <translation>Retirer de la routine</translation>
        </message>
        <message>
            <source>Sets</source>
            <translation>Séries</translation>
        </message>
        <message>
            <source>Reps</source>
            <translation>Rép</translation>
        </message>
        <message>
            <source>Rest</source>
            <translation>Repos</translation>
        </message>
        <message>
            <source>Notes</source>
            <translation>Notes</translation>
        </message>
        <message>
            <source>Move exercise</source>
            <translation>Déplacer l'exercice</translation>
        </message>
        <message>
            <source>Add exercises</source>
            <translation>Ajouter des exercices</translation>
        </message>
        <message>
            <source>Your catalogue has no exercises yet. Add some on the Exercises route first.</source>
            <translation>Votre catalogue ne contient pas encore d'exercices. Ajoutez-en d'abord dans « Exercices ».</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Ajouter</translation>
        </message>
        <message>
            <source>Remove %1 from routine</source>
            <translation>Retirer %1 de la routine</translation>
        </message>
        <message>
            <source>Add %1</source>
            <translation>Ajouter %1</translation>
        </message>
        <message>
            <source>%1, exercise %2 of %3</source>
            <translation>%1, exercice %2 sur %3</translation>
        </message>
    </context>
    <context>
        <name>Routines</name>
        <message>
            <source>about %1 min</source>
            <translation>env. %1 min</translation>
        </message>
        <message>
            <source>1 exercise</source>
            <translation>1 exercice</translation>
        </message>
        <message>
            <source>%1 exercises</source>
            <translation>%1 exercices</translation>
        </message>
        <message>
            <source>No sets planned in the active phase</source>
            <translation>Aucune série prévue dans la phase active</translation>
        </message>
        <message>
            <source>Empty fields: 1 set of the active phase</source>
            <translation>Champs vides : 1 série de la phase active</translation>
        </message>
        <message>
            <source>Empty fields: %1 sets of the active phase</source>
            <translation>Champs vides : %1 séries de la phase active</translation>
        </message>
    </context>
    <context>
        <name>RoutinesScreen</name>
        <message>
            <source>No routines yet</source>
            <translation>Pas encore de routines</translation>
        </message>
        <message>
            <source>Delete routine</source>
            <translation>Supprimer la routine</translation>
        </message>
        <message>
            <source>Really delete the routine "%1"? Workouts you logged with it stay in the history.</source>
            <translation>Vraiment supprimer la routine « %1 » ? Les entraînements enregistrés avec elle restent dans l'historique.</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Supprimer</translation>
        </message>
        <message>
            <source>New routine</source>
            <translation>Nouvelle routine</translation>
        </message>
        <message>
            <source>Create routine</source>
            <translation>Créer une routine</translation>
        </message>
        <message>
            <source>Edit routine</source>
            <translation>Modifier la routine</translation>
        </message>
        <message>
            <source>Start routine</source>
            <translation>Démarrer la routine</translation>
        </message>
        <message>
            <source>A routine is a workout you repeat, such as "Push day" or "Legs": exercises from your catalogue in order, with target sets, reps and rest. Start it in one step.</source>
            <translation>Une routine est un entraînement que vous répétez, comme « Push » ou « Jambes » : des exercices de votre catalogue dans l'ordre, avec séries, répétitions et repos cibles. Démarrez-la en une seule étape.</translation>
        </message>
        <message>
            <source>Start</source>
            <translation>Démarrer</translation>
        </message>
        <message>
            <source>Start %1</source>
            <translation>Démarrer %1</translation>
        </message>
        <message>
            <source>Delete %1</source>
            <translation>Supprimer %1</translation>
        </message>
    </context>
    <context>
        <name>SegmentedSelector</name>
        <message>
            <source>%1 of %2</source>
            <translation>%1 sur %2</translation>
        </message>
    </context>
    <context>
        <name>SetRow</name>
        <message>
            <source>Reps</source>
            <translation>Rép</translation>
        </message>
        <message>
            <source>Time</source>
            <translation>Temps</translation>
        </message>
        <message>
            <source>Distance</source>
            <translation>Distance</translation>
        </message>
        <message>
            <source>Weight</source>
            <translation>Poids</translation>
        </message>
        <message>
            <source>Percent</source>
            <translation>Pourcent</translation>
        </message>
        <message>
            <source>Level</source>
            <translation>Niveau</translation>
        </message>
        <message>
            <source>Band</source>
            <translation>Bande</translation>
        </message>
        <message>
            <source>Move set</source>
            <translation>Déplacer la série</translation>
        </message>
        <message>
            <source>Whole numbers only</source>
            <translation>Nombres entiers uniquement</translation>
        </message>
        <message>
            <source>Not a number</source>
            <translation>Pas un nombre</translation>
        </message>
        <message>
            <source>No negative values</source>
            <translation>Pas de valeur négative</translation>
        </message>
        <message>
            <source>At most %1</source>
            <translation>%1 au maximum</translation>
        </message>
        <message>
            <source>At least %1</source>
            <translation>%1 au minimum</translation>
        </message>
    </context>
    <context>
        <name>SetsForPhase</name>
        <message>
            <source>No sets configured</source>
            <translation>Aucune série configurée</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Supprimer</translation>
        </message>
        <message>
            <source>Delete set</source>
            <translation>Supprimer la série</translation>
        </message>
        <message>
            <source>Delete set %1?</source>
            <translation>Supprimer la série %1 ?</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Set %1 of %2</source>
            <translation>Série %1 sur %2</translation>
        </message>
    </context>
    <context>
        <name>SettingsScreen</name>
        <message>
            <source>Change theme</source>
            <translation>Changer le thème</translation>
        </message>
        <message>
            <source>Change language</source>
            <translation>Changer la langue</translation>
        </message>
        <message>
            <source>Change weight unit</source>
            <translation>Changer l'unité de poids</translation>
        </message>
        <message>
            <source>Set active phase</source>
            <translation>Définir la phase active</translation>
        </message>
        <message>
            <source>Change distance unit</source>
            <translation>Changer l'unité de distance</translation>
        </message>
        <message>
            <source>Open phases</source>
            <translation>Ouvrir les phases</translation>
        </message>
        <message>
            <source>Open tags</source>
            <translation>Ouvrir les tags</translation>
        </message>
        <message>
            <source>Theme</source>
            <translation>Thème</translation>
        </message>
        <message>
            <source>System</source>
            <translation>Système</translation>
        </message>
        <message>
            <source>Light</source>
            <translation>Clair</translation>
        </message>
        <message>
            <source>Dark</source>
            <translation>Sombre</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>Langue</translation>
        </message>
        <message>
            <source>Workout Settings</source>
            <translation>Paramètres d'entraînement</translation>
        </message>
        <message>
            <source>Weight Unit</source>
            <translation>Unité de poids</translation>
        </message>
        <message>
            <source>Distance Unit</source>
            <translation>Unité de distance</translation>
        </message>
        <message>
            <source>Active Phase</source>
            <translation>Phase active</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>Modifier</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>Paramètres</translation>
        </message>
        <message>
            <source>Phases</source>
            <translation>Phases</translation>
        </message>
        <message>
            <source>Tags</source>
            <translation>Étiquettes</translation>
        </message>
        <message>
            <source>Sync</source>
            <translation>Synchronisation</translation>
        </message>
        <message>
            <source>About Liftora</source>
            <translation>À propos de Liftora</translation>
        </message>
        <message>
            <source>Export backup</source>
            <translation>Exporter une sauvegarde</translation>
        </message>
        <message>
            <source>Restore backup</source>
            <translation>Restaurer une sauvegarde</translation>
        </message>
        <message>
            <source>Track effort (RPE)</source>
            <translation>Noter l'effort (RPE)</translation>
        </message>
        <message>
            <source>Off</source>
            <translation>Désactivé</translation>
        </message>
        <message>
            <source>On</source>
            <translation>Activé</translation>
        </message>
    </context>
    <context>
        <name>ShownMessages</name>
        <message>
            <source>No connection to the server</source>
            <translation>Pas de connexion au serveur</translation>
        </message>
        <message>
            <source>Sign-in failed</source>
            <translation>Échec de la connexion</translation>
        </message>
        <message>
            <source>Registration failed</source>
            <translation>Échec de l'inscription</translation>
        </message>
        <message>
            <source>Unexpected error</source>
            <translation>Erreur inattendue</translation>
        </message>
        <message>
            <source>Session expired, please sign in again</source>
            <translation>Session expirée, veuillez vous reconnecter</translation>
        </message>
        <message>
            <source>Please confirm your email and sign in again</source>
            <translation>Veuillez confirmer votre e-mail et vous reconnecter</translation>
        </message>
        <message>
            <source>Google sign-in failed</source>
            <translation>Échec de la connexion avec Google</translation>
        </message>
        <message>
            <source>The browser could not be opened</source>
            <translation>Impossible d'ouvrir le navigateur</translation>
        </message>
        <message>
            <source>No answer from FusionAuth within 5 minutes</source>
            <translation>Aucune réponse de FusionAuth en 5 minutes</translation>
        </message>
        <message>
            <source>State mismatch in the OAuth callback (CSRF?)</source>
            <translation>État non concordant dans le retour OAuth (CSRF ?)</translation>
        </message>
        <message>
            <source>No authorization code in the callback</source>
            <translation>Aucun code d'autorisation dans le retour</translation>
        </message>
        <message>
            <source>OAuth error</source>
            <translation>Erreur OAuth</translation>
        </message>
        <message>
            <source>Not authenticated</source>
            <translation>Non authentifié</translation>
        </message>
        <message>
            <source>The sign-in server sent an incomplete answer. Try again later.</source>
            <translation>Le serveur de connexion a envoyé une réponse incomplète. Veuillez réessayer plus tard.</translation>
        </message>
        <message>
            <source>The server cannot be reached. Check your internet connection and try again.</source>
            <translation>Le serveur est injoignable. Vérifiez votre connexion Internet et réessayez.</translation>
        </message>
        <message>
            <source>The server does not answer. Check your internet connection and try again.</source>
            <translation>Le serveur ne répond pas. Vérifiez votre connexion Internet et réessayez.</translation>
        </message>
        <message>
            <source>The server stopped answering. Try again in a few minutes.</source>
            <translation>Le serveur ne répond plus. Réessayez dans quelques minutes.</translation>
        </message>
        <message>
            <source>The server has a problem at the moment. Try again later.</source>
            <translation>Le serveur rencontre un problème en ce moment. Réessayez plus tard.</translation>
        </message>
        <message>
            <source>The server refused the request. Try again later.</source>
            <translation>Le serveur a refusé la demande. Réessayez plus tard.</translation>
        </message>
        <message>
            <source>The server's answer could not be read. Try again later.</source>
            <translation>La réponse du serveur n'a pas pu être lue. Réessayez plus tard.</translation>
        </message>
        <message>
            <source>Something went wrong. Try again later.</source>
            <translation>Une erreur s'est produite. Réessayez plus tard.</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1 : %2</translation>
        </message>
        <message>
            <source>Must be at most %1 characters long.</source>
            <translation>%1 caractères au maximum.</translation>
        </message>
        <message>
            <source>Must be at least 1 character long.</source>
            <translation>Au moins 1 caractère.</translation>
        </message>
        <message>
            <source>Must not contain control characters such as tabs.</source>
            <translation>Ne doit pas contenir de caractères de contrôle comme des tabulations.</translation>
        </message>
    </context>
    <context>
        <name>SignOut</name>
        <message>
            <source>Really sign out?</source>
            <translation>Vraiment se déconnecter ?</translation>
        </message>
        <message>
            <source>After signing out you will see the sign-in screen. Your data stays on the server.</source>
            <translation>Après la déconnexion, vous verrez l'écran de connexion. Vos données restent sur le serveur.</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Sign out</source>
            <translation>Se déconnecter</translation>
        </message>
        <message>
            <source>Sync failed</source>
            <translation>Échec de la synchronisation</translation>
        </message>
        <message>
            <source>You have 1 change that is not on the server yet. The server cannot be reached right now.</source>
            <translation>Vous avez 1 modification qui n'est pas encore sur le serveur. Le serveur est injoignable pour le moment.</translation>
        </message>
        <message>
            <source>You have %1 changes that are not on the server yet. The server cannot be reached right now.</source>
            <translation>Vous avez %1 modifications qui ne sont pas encore sur le serveur. Le serveur est injoignable pour le moment.</translation>
        </message>
        <message>
            <source>If you sign out now, it will be lost.</source>
            <translation>Si vous vous déconnectez maintenant, elle sera perdue.</translation>
        </message>
        <message>
            <source>If you sign out now, they will be lost.</source>
            <translation>Si vous vous déconnectez maintenant, elles seront perdues.</translation>
        </message>
        <message>
            <source>Sign out anyway</source>
            <translation>Se déconnecter quand même</translation>
        </message>
        <message>
            <source>Sign-out failed</source>
            <translation>Échec de la déconnexion</translation>
        </message>
        <message>
            <source>The sign-in could not be removed from this device. Please try again.</source>
            <translation>La connexion n'a pas pu être supprimée de cet appareil. Veuillez réessayer.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>1 workout is kept only on this device and will be deleted.</source>
            <translation>1 entraînement est conservé uniquement sur cet appareil et sera supprimé.</translation>
        </message>
        <message>
            <source>%1 workouts are kept only on this device and will be deleted.</source>
            <translation>%1 entraînements sont conservés uniquement sur cet appareil et seront supprimés.</translation>
        </message>
        <message>
            <source>1 routine is kept only on this device and will be deleted.</source>
            <translation>1 routine est conservée uniquement sur cet appareil et sera supprimée.</translation>
        </message>
        <message>
            <source>%1 routines are kept only on this device and will be deleted.</source>
            <translation>%1 routines sont conservées uniquement sur cet appareil et seront supprimées.</translation>
        </message>
        <message>
            <source>1 workout</source>
            <translation>1 entraînement</translation>
        </message>
        <message>
            <source>%1 workouts</source>
            <translation>%1 entraînements</translation>
        </message>
        <message>
            <source>1 routine</source>
            <translation>1 routine</translation>
        </message>
        <message>
            <source>%1 routines</source>
            <translation>%1 routines</translation>
        </message>
        <message>
            <source>%1 and %2 are kept only on this device and will be deleted.</source>
            <translation>%1 et %2 sont conservés uniquement sur cet appareil et seront supprimés.</translation>
        </message>
        <message>
            <source>Export backup first</source>
            <translation>Exporter d'abord une sauvegarde</translation>
        </message>
        <message>
            <source>Sending your changes</source>
            <translation>Envoi de vos modifications</translation>
        </message>
        <message>
            <source>Your changes are being sent to the server before you sign out.</source>
            <translation>Vos modifications sont envoyées au serveur avant la déconnexion.</translation>
        </message>
        <message>
            <source>The sign-in could not be removed from this device. Please try again.

%1</source>
            <translation>La connexion n'a pas pu être supprimée de cet appareil. Veuillez réessayer.

%1</translation>
        </message>
    </context>
    <context>
        <name>SyncCard</name>
        <message>
            <source>Synchronization</source>
            <translation>Synchronisation</translation>
        </message>
        <message>
            <source>Not synced yet</source>
            <translation>Pas encore synchronisé</translation>
        </message>
        <message>
            <source>Last sync: %1</source>
            <translation>Dernière sync : %1</translation>
        </message>
        <message>
            <source>Syncing…</source>
            <translation>Synchronisation…</translation>
        </message>
        <message>
            <source>Successful — %1</source>
            <translation>Réussi — %1</translation>
        </message>
        <message>
            <source>Sync failed</source>
            <translation>Échec de la synchronisation</translation>
        </message>
        <message>
            <source>Sync now</source>
            <translation>Synchroniser maintenant</translation>
        </message>
    </context>
    <context>
        <name>TagsScreen</name>
        <message>
            <source>Edit</source>
            <translation>Modifier</translation>
        </message>
        <message>
            <source>Add Tag</source>
            <translation>Ajouter un tag</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Supprimer</translation>
        </message>
        <message>
            <source>Really delete this tag?</source>
            <translation>Vraiment supprimer ce tag ?</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Create tag</source>
            <translation>Créer un tag</translation>
        </message>
        <message>
            <source>Update tag</source>
            <translation>Mettre à jour le tag</translation>
        </message>
        <message>
            <source>Delete tag</source>
            <translation>Supprimer le tag</translation>
        </message>
        <message>
            <source>List tags</source>
            <translation>Lister les tags</translation>
        </message>
        <message>
            <source>No tags yet</source>
            <translation>Pas encore de tags</translation>
        </message>
        <message>
            <source>This tag was deleted elsewhere</source>
            <translation>Ce tag a été supprimé ailleurs</translation>
        </message>
        <message>
            <source>Tags</source>
            <translation>Étiquettes</translation>
        </message>
    </context>
    <context>
        <name>TimeWheelSheet</name>
        <message>
            <source>Or type it: 4 5 gives 45 s</source>
            <translation>Ou saisissez-la : 4 5 donne 45 s</translation>
        </message>
    </context>
    <context>
        <name>WindowOverlays</name>
        <message>
            <source>The dialog could not be opened.</source>
            <translation>La boîte de dialogue n’a pas pu être ouverte.</translation>
        </message>
    </context>
    <context>
        <name>WorkoutDetail</name>
        <message>
            <source>Delete workout?</source>
            <translation>Supprimer l'entraînement ?</translation>
        </message>
        <message>
            <source>This workout and its sets will be deleted from this device.</source>
            <translation>Cet entraînement et ses séries seront supprimés de cet appareil.</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Supprimer</translation>
        </message>
        <message>
            <source>%1 at RPE %2</source>
            <translation>%1 à RPE %2</translation>
        </message>
    </context>
    <context>
        <name>WorkoutDetailScreen</name>
        <message>
            <source>Workout details</source>
            <translation>Détails de l'entraînement</translation>
        </message>
        <message>
            <source>This workout no longer exists.</source>
            <translation>Cet entraînement n'existe plus.</translation>
        </message>
        <message>
            <source>Duration: %1</source>
            <translation>Durée : %1</translation>
        </message>
        <message>
            <source>Sets done: %1</source>
            <translation>Séries faites : %1</translation>
        </message>
        <message>
            <source>Volume: %1</source>
            <translation>Volume : %1</translation>
        </message>
        <message>
            <source>Notes: %1</source>
            <translation>Notes : %1</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Fait</translation>
        </message>
        <message>
            <source>Not done</source>
            <translation>Pas fait</translation>
        </message>
        <message>
            <source>Delete workout</source>
            <translation>Supprimer l'entraînement</translation>
        </message>
        <message>
            <source>Duration: %1 · Sets done: %2 · Volume: %3</source>
            <translation>Durée : %1 · Séries faites : %2 · Volume : %3</translation>
        </message>
    </context>
    <context>
        <name>WorkoutHistory</name>
        <message>
            <source>Delete workout?</source>
            <translation>Supprimer l'entraînement ?</translation>
        </message>
        <message>
            <source>This workout and its sets will be deleted from this device.</source>
            <translation>Cet entraînement et ses séries seront supprimés de cet appareil.</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Supprimer</translation>
        </message>
        <message>
            <source>Open workout</source>
            <translation>Ouvrir l'entraînement</translation>
        </message>
    </context>
    <context>
        <name>WorkoutHistoryScreen</name>
        <message>
            <source>Workout history</source>
            <translation>Historique des entraînements</translation>
        </message>
        <message>
            <source>No finished workouts yet</source>
            <translation>Pas encore d'entraînement terminé</translation>
        </message>
    </context>
    <context>
        <name>WorkoutOverviewCard</name>
        <message>
            <source>Exercises: %1</source>
            <translation>Exercices : %1</translation>
        </message>
        <message>
            <source>Sets done: %1</source>
            <translation>Séries faites : %1</translation>
        </message>
        <message>
            <source>Volume: %1</source>
            <translation>Volume : %1</translation>
        </message>
        <message>
            <source>Delete workout</source>
            <translation>Supprimer l'entraînement</translation>
        </message>
        <message>
            <source>%1 · Exercises: %2 · Sets done: %3 · Volume: %4</source>
            <translation>%1 · Exercices : %2 · Séries faites : %3 · Volume : %4</translation>
        </message>
    </context>
    <context>
        <name>WorkoutScreen</name>
        <message>
            <source>No workout active</source>
            <translation>Aucun entraînement actif</translation>
        </message>
        <message>
            <source>Start Workout</source>
            <translation>Démarrer l'entraînement</translation>
        </message>
        <message>
            <source>Start workout</source>
            <translation>Démarrer l'entraînement</translation>
        </message>
        <message>
            <source>Continue workout</source>
            <translation>Reprendre l'entraînement</translation>
        </message>
        <message>
            <source>Open history</source>
            <translation>Ouvrir l'historique</translation>
        </message>
        <message>
            <source>Workout in progress</source>
            <translation>Entraînement en cours</translation>
        </message>
        <message>
            <source>Choose exercises; their sets come from the active phase.</source>
            <translation>Choisissez des exercices ; leurs séries viennent de la phase active.</translation>
        </message>
        <message>
            <source>Start empty workout</source>
            <translation>Démarrer un entraînement vide</translation>
        </message>
        <message>
            <source>Recent workouts</source>
            <translation>Entraînements récents</translation>
        </message>
        <message>
            <source>History</source>
            <translation>Historique</translation>
        </message>
        <message>
            <source>No finished workouts yet</source>
            <translation>Pas encore d'entraînement terminé</translation>
        </message>
        <message>
            <source>Your catalogue has no exercises yet. Create them under Exercises, then choose them here.</source>
            <translation>Votre catalogue ne contient encore aucun exercice. Créez-les dans Exercices, puis choisissez-les ici.</translation>
        </message>
        <message>
            <source>Go to Exercises</source>
            <translation>Aller aux exercices</translation>
        </message>
        <message>
            <source>No exercise matches the search and the chosen tags.</source>
            <translation>Aucun exercice ne correspond à la recherche et aux tags choisis.</translation>
        </message>
        <message>
            <source>Open progress</source>
            <translation>Ouvrir la progression</translation>
        </message>
        <message>
            <source>Start from a routine</source>
            <translation>Démarrer depuis une routine</translation>
        </message>
        <message>
            <source>Start from a routine: %1</source>
            <translation>Démarrer depuis une routine : %1</translation>
        </message>
        <message>
            <source>Start workout (%1)</source>
            <translation>Démarrer l'entraînement (%1)</translation>
        </message>
        <message>
            <source>Browse the library</source>
            <translation>Parcourir la bibliothèque</translation>
        </message>
    </context>
    <context>
        <name>WorkoutSession</name>
        <message>
            <source>%1: heaviest load %2</source>
            <translation>%1 : charge la plus lourde %2</translation>
        </message>
        <message>
            <source>%1: best estimated one-rep max %2</source>
            <translation>%1 : meilleur 1RM estimé %2</translation>
        </message>
        <message>
            <source>%1: most reps %2</source>
            <translation>%1 : plus de répétitions %2</translation>
        </message>
        <message>
            <source>%1: longest time %2</source>
            <translation>%1 : temps le plus long %2</translation>
        </message>
        <message>
            <source>%1: longest distance %2</source>
            <translation>%1 : distance la plus longue %2</translation>
        </message>
        <message>
            <source>Discard workout?</source>
            <translation>Abandonner l'entraînement ?</translation>
        </message>
        <message>
            <source>This workout and every set logged in it will be deleted.</source>
            <translation>Cet entraînement et toutes les séries enregistrées seront supprimés.</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Annuler</translation>
        </message>
        <message>
            <source>Discard</source>
            <translation>Abandonner</translation>
        </message>
        <message>
            <source>Log set</source>
            <translation>Enregistrer la série</translation>
        </message>
        <message>
            <source>Complete set</source>
            <translation>Valider la série</translation>
        </message>
        <message>
            <source>Uncomplete set</source>
            <translation>Annuler la validation</translation>
        </message>
        <message>
            <source>Add exercise</source>
            <translation>Ajouter un exercice</translation>
        </message>
        <message>
            <source>Add set</source>
            <translation>Ajouter une série</translation>
        </message>
        <message>
            <source>Rest timer</source>
            <translation>Minuteur de repos</translation>
        </message>
        <message>
            <source>Finish workout</source>
            <translation>Terminer l'entraînement</translation>
        </message>
        <message>
            <source>Discard workout</source>
            <translation>Abandonner l'entraînement</translation>
        </message>
        <message>
            <source>Warm-up set</source>
            <translation>Série d'échauffement</translation>
        </message>
        <message>
            <source>Drop set</source>
            <translation>Série dégressive</translation>
        </message>
        <message>
            <source>Set to failure</source>
            <translation>Série jusqu'à l'échec</translation>
        </message>
        <message>
            <source>Working set</source>
            <translation>Série de travail</translation>
        </message>
        <message>
            <source>An RPE from 1 to 10, in halves.</source>
            <translation>Un RPE de 1 à 10, par demi-points.</translation>
        </message>
    </context>
    <context>
        <name>WorkoutSessionScreen</name>
        <message>
            <source>Workout summary</source>
            <translation>Résumé de l'entraînement</translation>
        </message>
        <message>
            <source>Running workout</source>
            <translation>Entraînement en cours</translation>
        </message>
        <message>
            <source>Duration: %1</source>
            <translation>Durée : %1</translation>
        </message>
        <message>
            <source>Sets done: %1</source>
            <translation>Séries faites : %1</translation>
        </message>
        <message>
            <source>Volume: %1</source>
            <translation>Volume : %1</translation>
        </message>
        <message>
            <source>New personal records</source>
            <translation>Nouveaux records personnels</translation>
        </message>
        <message>
            <source>No new personal records</source>
            <translation>Pas de nouveaux records personnels</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Terminé</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Nom</translation>
        </message>
        <message>
            <source>Elapsed time</source>
            <translation>Temps écoulé</translation>
        </message>
        <message>
            <source>Last time: %1</source>
            <translation>La dernière fois : %1</translation>
        </message>
        <message>
            <source>First time</source>
            <translation>Première fois</translation>
        </message>
        <message>
            <source>Add set</source>
            <translation>Ajouter une série</translation>
        </message>
        <message>
            <source>No exercises yet: add one below.</source>
            <translation>Pas encore d'exercices : ajoutez-en un ci-dessous.</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Fermer</translation>
        </message>
        <message>
            <source>Add exercise</source>
            <translation>Ajouter un exercice</translation>
        </message>
        <message>
            <source>Notes</source>
            <translation>Notes</translation>
        </message>
        <message>
            <source>Finish workout</source>
            <translation>Terminer l'entraînement</translation>
        </message>
        <message>
            <source>Discard</source>
            <translation>Abandonner</translation>
        </message>
        <message>
            <source>Your catalogue has no exercises yet. Create them under Exercises; this workout stays open.</source>
            <translation>Votre catalogue ne contient encore aucun exercice. Créez-les dans Exercices ; cet entraînement reste ouvert.</translation>
        </message>
        <message>
            <source>Go to Exercises</source>
            <translation>Aller aux exercices</translation>
        </message>
        <message>
            <source>Every exercise of your catalogue is already in this workout.</source>
            <translation>Tous les exercices de votre catalogue sont déjà dans cet entraînement.</translation>
        </message>
        <message>
            <source>Duration: %1 · Sets done: %2 · Volume: %3</source>
            <translation>Durée : %1 · Séries faites : %2 · Volume : %3</translation>
        </message>
        <message>
            <source>Elapsed time %1</source>
            <translation>Temps écoulé %1</translation>
        </message>
    </context>
    <context>
        <name>WorkoutSetRow</name>
        <message>
            <source>Target</source>
            <translation>Objectif</translation>
        </message>
        <message>
            <source>Remove set</source>
            <translation>Retirer la série</translation>
        </message>
        <message>
            <source>Mark as not done</source>
            <translation>Marquer comme non faite</translation>
        </message>
        <message>
            <source>Mark as done</source>
            <translation>Marquer comme faite</translation>
        </message>
        <message>
            <source>Target %1</source>
            <translation>Objectif %1</translation>
        </message>
        <message>
            <source>Set %1, %2. Change the kind of set</source>
            <translation>Série %1, %2. Changer le type de série</translation>
        </message>
        <message>
            <source>RPE</source>
            <translation>RPE</translation>
        </message>
    </context>
</TS>
