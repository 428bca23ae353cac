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
