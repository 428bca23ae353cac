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
        <name>NameColorDialog</name>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>Color</source>
            <translation>Farbe</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Speichern</translation>
        </message>
    </context>
    <context>
        <name>PageFrame</name>
        <message>
            <source>Back</source>
            <translation>Zurück</translation>
        </message>
    </context>
    <context>
        <name>PhaseSelectorSheet</name>
        <message>
            <source>Active Phase</source>
            <translation>Aktive Phase</translation>
        </message>
    </context>
    <context>
        <name>PhasesScreen</name>
        <message>
            <source>Cannot delete the last phase</source>
            <translation>Die letzte Phase kann nicht gelöscht werden</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>Bearbeiten</translation>
        </message>
        <message>
            <source>Add Phase</source>
            <translation>Phase hinzufügen</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Löschen</translation>
        </message>
        <message>
            <source>Really delete this phase?</source>
            <translation>Diese Phase wirklich löschen?</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Create phase</source>
            <translation>Phase erstellen</translation>
        </message>
        <message>
            <source>Update phase</source>
            <translation>Phase aktualisieren</translation>
        </message>
        <message>
            <source>Delete phase</source>
            <translation>Phase löschen</translation>
        </message>
        <message>
            <source>Set active phase</source>
            <translation>Aktive Phase setzen</translation>
        </message>
        <message>
            <source>List phases</source>
            <translation>Phasen auflisten</translation>
        </message>
        <message>
            <source>Phases</source>
            <translation>Phasen</translation>
        </message>
        <message>
            <source>Active</source>
            <translation>Aktiv</translation>
        </message>
        <message>
            <source>Set as active</source>
            <translation>Als aktiv setzen</translation>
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
        <name>SettingsScreen</name>
        <message>
            <source>Change theme</source>
            <translation>Design ändern</translation>
        </message>
        <message>
            <source>Change language</source>
            <translation>Sprache ändern</translation>
        </message>
        <message>
            <source>Change weight unit</source>
            <translation>Gewichtseinheit ändern</translation>
        </message>
        <message>
            <source>Set active phase</source>
            <translation>Aktive Phase setzen</translation>
        </message>
        <message>
            <source>Change distance unit</source>
            <translation>Distanzeinheit ändern</translation>
        </message>
        <message>
            <source>Open phases</source>
            <translation>Phasen öffnen</translation>
        </message>
        <message>
            <source>Open tags</source>
            <translation>Tags öffnen</translation>
        </message>
        <message>
            <source>Theme</source>
            <translation>Design</translation>
        </message>
        <message>
            <source>System</source>
            <translation>System</translation>
        </message>
        <message>
            <source>Light</source>
            <translation>Hell</translation>
        </message>
        <message>
            <source>Dark</source>
            <translation>Dunkel</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>Sprache</translation>
        </message>
        <message>
            <source>Workout Settings</source>
            <translation>Trainingseinstellungen</translation>
        </message>
        <message>
            <source>Weight Unit</source>
            <translation>Gewichtseinheit</translation>
        </message>
        <message>
            <source>Distance Unit</source>
            <translation>Distanzeinheit</translation>
        </message>
        <message>
            <source>Active Phase</source>
            <translation>Aktive Phase</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>Bearbeiten</translation>
        </message>
        <message>
            <source>Settings</source>
            <translation>Einstellungen</translation>
        </message>
        <message>
            <source>Phases</source>
            <translation>Phasen</translation>
        </message>
    </context>
    <context>
        <name>TagsScreen</name>
        <message>
            <source>Edit</source>
            <translation>Bearbeiten</translation>
        </message>
        <message>
            <source>Add Tag</source>
            <translation>Tag hinzufügen</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Löschen</translation>
        </message>
        <message>
            <source>Really delete this tag?</source>
            <translation>Diesen Tag wirklich löschen?</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Create tag</source>
            <translation>Tag erstellen</translation>
        </message>
        <message>
            <source>Update tag</source>
            <translation>Tag aktualisieren</translation>
        </message>
        <message>
            <source>Delete tag</source>
            <translation>Tag löschen</translation>
        </message>
        <message>
            <source>List tags</source>
            <translation>Tags auflisten</translation>
        </message>
        <message>
            <source>No tags yet</source>
            <translation>Noch keine Tags</translation>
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
