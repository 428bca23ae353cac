<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr" sourcelanguage="en">
    <context>
        <name>AiControlBanner</name>
        <message>
            <source>AI assistant is connected and can read this screen</source>
            <translation>L'assistant IA est connecté et peut lire cet écran</translation>
        </message>
        <message>
            <source>AI is running: </source>
            <translation>L'IA exécute : </translation>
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
            <translation>Vraiment supprimer cette phase?</translation>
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
    </context>
    <context>
        <name>PlansScreen</name>
        <message>
            <source>No plans yet</source>
            <translation>Pas encore de plans</translation>
        </message>
    </context>
    <context>
        <name>RoutinesScreen</name>
        <message>
            <source>No routines yet</source>
            <translation>Pas encore de routines</translation>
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
            <translation>Vraiment supprimer ce tag?</translation>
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
    </context>
</TS>
