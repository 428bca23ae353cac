<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
    <context>
        <name>AiControlBanner</name>
        <message>
            <source>AI assistant is connected and can read this screen</source>
            <translation>KI-Assistent ist verbunden und kann diesen Bildschirm lesen</translation>
        </message>
        <message>
            <source>AI is running: </source>
            <translation>KI führt aus: </translation>
        </message>
    </context>
    <context>
        <name>AppScaffold</name>
        <message>
            <source>Menu</source>
            <translation>Menü</translation>
        </message>
    </context>
    <context>
        <name>AppShell</name>
        <message>
            <source>Workout</source>
            <translation>Training</translation>
        </message>
        <message>
            <source>Exercises</source>
            <translation>Übungen</translation>
        </message>
        <message>
            <source>Routines</source>
            <translation>Routinen</translation>
        </message>
        <message>
            <source>Workout Plans</source>
            <translation>Trainingspläne</translation>
        </message>
        <message>
            <source>Profile</source>
            <translation>Profil</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>Einstellungen</translation>
        </message>
        <message>
            <source>Navigate to </source>
            <translation>Wechsel zu </translation>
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
            <translation>Wiederholungen</translation>
        </message>
        <message>
            <source>Timer</source>
            <translation>Timer</translation>
        </message>
        <message>
            <source>Stopwatch</source>
            <translation>Stoppuhr</translation>
        </message>
        <message>
            <source>Distance</source>
            <translation>Distanz</translation>
        </message>
    </context>
    <context>
        <name>LoadUnit</name>
        <message>
            <source>Bodyweight</source>
            <translation>Körpergewicht</translation>
        </message>
        <message>
            <source>Weight</source>
            <translation>Gewicht</translation>
        </message>
        <message>
            <source>Percent</source>
            <translation>Prozent</translation>
        </message>
        <message>
            <source>Level</source>
            <translation>Stufe</translation>
        </message>
        <message>
            <source>Band Color</source>
            <translation>Bandfarbe</translation>
        </message>
    </context>
    <context>
        <name>PlansScreen</name>
        <message>
            <source>No plans yet</source>
            <translation>Noch keine Pläne</translation>
        </message>
    </context>
    <context>
        <name>RoutinesScreen</name>
        <message>
            <source>No routines yet</source>
            <translation>Noch keine Routinen</translation>
        </message>
    </context>
    <context>
        <name>SetRow</name>
        <message>
            <source>Reps</source>
            <translation>Wdh</translation>
        </message>
        <message>
            <source>Time</source>
            <translation>Zeit</translation>
        </message>
        <message>
            <source>Distance</source>
            <translation>Distanz</translation>
        </message>
        <message>
            <source>Weight</source>
            <translation>Gewicht</translation>
        </message>
        <message>
            <source>Percent</source>
            <translation>Prozent</translation>
        </message>
        <message>
            <source>Level</source>
            <translation>Stufe</translation>
        </message>
        <message>
            <source>Band</source>
            <translation>Band</translation>
        </message>
        <message>
            <source>Move set</source>
            <translation>Satz verschieben</translation>
        </message>
    </context>
    <context>
        <name>SetsForPhase</name>
        <message>
            <source>No sets configured</source>
            <translation>Keine Sätze konfiguriert</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Löschen</translation>
        </message>
    </context>
    <context>
        <name>WorkoutScreen</name>
        <message>
            <source>No workout active</source>
            <translation>Kein Training aktiv</translation>
        </message>
        <message>
            <source>Start Workout</source>
            <translation>Training starten</translation>
        </message>
    </context>
</TS>
