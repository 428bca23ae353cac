<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de" sourcelanguage="en">
    <context>
        <name>AboutScreen</name>
        <message>
            <source>About Liftora</source>
            <translation>Über Liftora</translation>
        </message>
        <message>
            <source>Version %1</source>
            <translation>Version %1</translation>
        </message>
        <message>
            <source>A training planner for strength and fitness: exercises, sets and training phases, stored on this computer and synchronised with your account.</source>
            <translation>Ein Trainingsplaner für Kraft und Fitness: Übungen, Sätze und Trainingsphasen, auf diesem Computer gespeichert und mit deinem Konto synchronisiert.</translation>
        </message>
        <message>
            <source>Liftora: all rights reserved.</source>
            <translation>Liftora: alle Rechte vorbehalten.</translation>
        </message>
        <message>
            <source>Liftora is licensed under %1.</source>
            <translation>Liftora steht unter der Lizenz %1.</translation>
        </message>
        <message>
            <source>%1 (built with %2)</source>
            <translation>%1 (erstellt mit %2)</translation>
        </message>
        <message>
            <source>Compiler</source>
            <translation>Compiler</translation>
        </message>
        <message>
            <source>Build flavour</source>
            <translation>Build-Variante</translation>
        </message>
        <message>
            <source>Website</source>
            <translation>Website</translation>
        </message>
        <message>
            <source>Help and feedback</source>
            <translation>Hilfe und Feedback</translation>
        </message>
        <message>
            <source>built in</source>
            <translation>eingebaut</translation>
        </message>
        <message>
            <source>linked</source>
            <translation>gelinkt</translation>
        </message>
        <message>
            <source>Build environment</source>
            <translation>Build-Umgebung</translation>
        </message>
        <message>
            <source>Links</source>
            <translation>Links</translation>
        </message>
        <message>
            <source>Licences</source>
            <translation>Lizenzen</translation>
        </message>
        <message>
            <source>Liftora is built with these libraries:</source>
            <translation>Liftora verwendet diese Bibliotheken:</translation>
        </message>
        <message>
            <source>Open the project's page</source>
            <translation>Projektseite öffnen</translation>
        </message>
    </context>
    <context>
        <name>AccountSwitch</name>
        <message>
            <source>Sign in with another account?</source>
            <translation>Mit einem anderen Account anmelden?</translation>
        </message>
        <message>
            <source>This device still holds 1 change of another account that is not on the server yet.</source>
            <translation>Auf diesem Gerät ist noch 1 Änderung eines anderen Accounts, die noch nicht auf dem Server ist.</translation>
        </message>
        <message>
            <source>This device still holds %1 changes of another account that are not on the server yet.</source>
            <translation>Auf diesem Gerät sind noch %1 Änderungen eines anderen Accounts, die noch nicht auf dem Server sind.</translation>
        </message>
        <message>
            <source>If you sign in now, the data of the other account is removed from this device and these changes are lost.</source>
            <translation>Wenn du dich jetzt anmeldest, werden die Daten des anderen Accounts von diesem Gerät entfernt und diese Änderungen gehen verloren.</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Sign in anyway</source>
            <translation>Trotzdem anmelden</translation>
        </message>
    </context>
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
        <message>
            <source>AI is running: %1</source>
            <translation>KI führt aus: %1</translation>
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
        <message>
            <source>Navigate to %1</source>
            <translation>Wechsel zu %1</translation>
        </message>
    </context>
    <context>
        <name>BirthDatePickerDialog</name>
        <message>
            <source>Previous month</source>
            <translation>Vorheriger Monat</translation>
        </message>
        <message>
            <source>Next month</source>
            <translation>Nächster Monat</translation>
        </message>
        <message>
            <source>Year</source>
            <translation>Jahr</translation>
        </message>
    </context>
    <context>
        <name>CallbackPage</name>
        <message>
            <source>Sign-in successful</source>
            <translation>Login erfolgreich</translation>
        </message>
        <message>
            <source>You can close this window now and go back to the app.</source>
            <translation>Du kannst dieses Fenster jetzt schließen und zurück in die App wechseln.</translation>
        </message>
    </context>
    <context>
        <name>DataCard</name>
        <message>
            <source>Data</source>
            <translation>Daten</translation>
        </message>
        <message>
            <source>A backup holds your exercises, phases, tags, workouts and routines in one file. Photos are not included.</source>
            <translation>Eine Sicherung enthält deine Übungen, Phasen, Tags, Workouts und Routinen in einer Datei. Fotos sind nicht enthalten.</translation>
        </message>
        <message>
            <source>Export backup</source>
            <translation>Sicherung exportieren</translation>
        </message>
        <message>
            <source>Restore backup</source>
            <translation>Sicherung wiederherstellen</translation>
        </message>
        <message>
            <source>Export history (CSV)</source>
            <translation>Verlauf exportieren (CSV)</translation>
        </message>
        <message>
            <source>Import history (CSV)</source>
            <translation>Verlauf importieren (CSV)</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Liftora backup</source>
            <translation>Liftora-Sicherung</translation>
        </message>
        <message>
            <source>All files</source>
            <translation>Alle Dateien</translation>
        </message>
        <message>
            <source>Writing the backup…</source>
            <translation>Sicherung wird geschrieben…</translation>
        </message>
        <message>
            <source>Restoring the backup…</source>
            <translation>Sicherung wird wiederhergestellt…</translation>
        </message>
        <message>
            <source>The backup could not be written: %1</source>
            <translation>Die Sicherung konnte nicht geschrieben werden: %1</translation>
        </message>
        <message>
            <source>The backup could not be restored: %1</source>
            <translation>Die Sicherung konnte nicht wiederhergestellt werden: %1</translation>
        </message>
        <message>
            <source>Backup saved: %1 (%2 rows)</source>
            <translation>Sicherung gespeichert: %1 (%2 Zeilen)</translation>
        </message>
        <message>
            <source>Backup restored: %1 added, %2 replaced, %3 kept</source>
            <translation>Sicherung wiederhergestellt: %1 hinzugefügt, %2 ersetzt, %3 behalten</translation>
        </message>
        <message>
            <source>Replace this file?</source>
            <translation>Diese Datei ersetzen?</translation>
        </message>
        <message>
            <source>"%1" exists and is not a Liftora backup. Replace it with the backup?</source>
            <translation>„%1“ gibt es schon und ist keine Liftora-Sicherung. Durch die Sicherung ersetzen?</translation>
        </message>
        <message>
            <source>Replace</source>
            <translation>Ersetzen</translation>
        </message>
        <message>
            <source>Restore this backup?</source>
            <translation>Diese Sicherung wiederherstellen?</translation>
        </message>
        <message>
            <source>The rows of "%1" are merged into your data: what is missing here is added, and what the backup holds in a newer version is replaced. Nothing is deleted.</source>
            <translation>Die Zeilen aus „%1“ werden mit deinen Daten zusammengeführt: Was hier fehlt, kommt hinzu, und was die Sicherung in einer neueren Fassung enthält, wird ersetzt. Nichts wird gelöscht.</translation>
        </message>
        <message>
            <source>Photos are not part of a backup and are not restored.</source>
            <translation>Fotos sind nicht Teil einer Sicherung und werden nicht wiederhergestellt.</translation>
        </message>
        <message>
            <source>Restore</source>
            <translation>Wiederherstellen</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Speichern</translation>
        </message>
        <message>
            <source>Backup restored: %1 added, %2 replaced, %3 kept, %4 removed</source>
            <translation>Sicherung wiederhergestellt: %1 hinzugefügt, %2 ersetzt, %3 behalten, %4 entfernt</translation>
        </message>
        <message>
            <source>Reading the backup…</source>
            <translation>Sicherung wird gelesen…</translation>
        </message>
        <message>
            <source>%1 added, %2 replaced, %3 kept</source>
            <translation>%1 hinzugefügt, %2 ersetzt, %3 behalten</translation>
        </message>
        <message>
            <source>How should "%1" be restored?</source>
            <translation>Wie soll „%1“ wiederhergestellt werden?</translation>
        </message>
        <message>
            <source>Merge</source>
            <translation>Zusammenführen</translation>
        </message>
        <message>
            <source>What is missing here is added, and what the backup holds in a newer version is replaced. Later changes stay, and what was deleted since stays deleted: %1.</source>
            <translation>Was hier fehlt, wird hinzugefügt, und was die Sicherung in einer neueren Fassung enthält, wird ersetzt. Spätere Änderungen bleiben, und was seitdem gelöscht wurde, bleibt gelöscht: %1.</translation>
        </message>
        <message>
            <source>Back to the backup</source>
            <translation>Zurück zur Sicherung</translation>
        </message>
        <message>
            <source>Every row of the backup is put back as it was then, and what was deleted since comes back: %1.</source>
            <translation>Jede Zeile der Sicherung wird so zurückgesetzt, wie sie damals war, und was seitdem gelöscht wurde, kommt zurück: %1.</translation>
        </message>
        <message>
            <source>Keep what was added since?</source>
            <translation>Behalten, was seitdem hinzugekommen ist?</translation>
        </message>
        <message>
            <source>Keep them</source>
            <translation>Behalten</translation>
        </message>
        <message>
            <source>Remove them too</source>
            <translation>Ebenfalls entfernen</translation>
        </message>
        <message>
            <source>Rows added after the backup was written (exercises, sets, workouts and the like): %1. They stay unless they are removed too; the running workout always stays.</source>
            <translation>Zeilen, die nach dem Schreiben der Sicherung hinzugekommen sind (Übungen, Sätze, Trainings und Ähnliches): %1. Diese bleiben, außer du entfernst sie ebenfalls; das laufende Training bleibt immer.</translation>
        </message>
    </context>
    <context>
        <name>DeleteAccount</name>
        <message>
            <source>Really delete the account?</source>
            <translation>Account wirklich löschen?</translation>
        </message>
        <message>
            <source>This action cannot be undone.</source>
            <translation>Diese Aktion kann nicht rückgängig gemacht werden.</translation>
        </message>
        <message>
            <source>The following will be deleted permanently:</source>
            <translation>Folgendes wird dauerhaft gelöscht:</translation>
        </message>
        <message>
            <source>All phases, exercises and tags</source>
            <translation>Alle Phasen, Übungen und Tags</translation>
        </message>
        <message>
            <source>All workout configurations and sets</source>
            <translation>Alle Workout-Konfigurationen und Sets</translation>
        </message>
        <message>
            <source>Your profile including settings</source>
            <translation>Dein Profil inkl. Einstellungen</translation>
        </message>
        <message>
            <source>Email and password are not reserved for a later fresh start — you can register again with the same email.</source>
            <translation>Email und Passwort werden für einen späteren Neubeginn nicht reserviert — du kannst dich mit derselben Email wieder neu registrieren.</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Yes, delete account</source>
            <translation>Ja, Account löschen</translation>
        </message>
        <message>
            <source>Deletion failed</source>
            <translation>Löschen fehlgeschlagen</translation>
        </message>
        <message>
            <source>The account could not be deleted. Please check your internet connection and try again.</source>
            <translation>Der Account konnte nicht gelöscht werden. Bitte prüfe deine Internet-Verbindung und versuche es erneut.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>Export backup first</source>
            <translation>Erst Sicherung exportieren</translation>
        </message>
        <message>
            <source>Your Liftora account</source>
            <translation>Dein Liftora-Account</translation>
        </message>
    </context>
    <context>
        <name>EditProfileScreen</name>
        <message>
            <source>Set display name</source>
            <translation>Anzeigename setzen</translation>
        </message>
        <message>
            <source>Set birth date</source>
            <translation>Geburtsdatum setzen</translation>
        </message>
        <message>
            <source>Set body weight</source>
            <translation>Körpergewicht setzen</translation>
        </message>
        <message>
            <source>Set locale</source>
            <translation>Sprache setzen</translation>
        </message>
        <message>
            <source>Save profile</source>
            <translation>Profil speichern</translation>
        </message>
        <message>
            <source>Cancel edit</source>
            <translation>Bearbeitung abbrechen</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>Edit profile</source>
            <translation>Profil bearbeiten</translation>
        </message>
        <message>
            <source>Save</source>
            <translation>Speichern</translation>
        </message>
        <message>
            <source>Display name</source>
            <translation>Anzeigename</translation>
        </message>
        <message>
            <source>Birth date</source>
            <translation>Geburtsdatum</translation>
        </message>
        <message>
            <source>Remove birth date</source>
            <translation>Geburtsdatum entfernen</translation>
        </message>
        <message>
            <source>Body weight</source>
            <translation>Körpergewicht</translation>
        </message>
        <message>
            <source>Language (BCP 47)</source>
            <translation>Sprache (BCP 47)</translation>
        </message>
        <message>
            <source>e.g. de-CH, en-US, fr-FR</source>
            <translation>z.B. de-CH, en-US, fr-FR</translation>
        </message>
        <message>
            <source>At most 100 characters</source>
            <translation>Maximal 100 Zeichen</translation>
        </message>
        <message>
            <source>Invalid number</source>
            <translation>Ungültige Zahl</translation>
        </message>
        <message>
            <source>Value between 20 and 400 kg</source>
            <translation>Wert zwischen 20 und 400 kg</translation>
        </message>
        <message>
            <source>Saving failed: %1</source>
            <translation>Speichern fehlgeschlagen: %1</translation>
        </message>
        <message>
            <source>Value between %1 and %2 %3</source>
            <translation>Wert zwischen %1 und %2 %3</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>Sprache</translation>
        </message>
    </context>
    <context>
        <name>ExerciseCard</name>
        <message>
            <source>Delete</source>
            <translation>Löschen</translation>
        </message>
    </context>
    <context>
        <name>ExerciseFilterBar</name>
        <message>
            <source>Search exercises</source>
            <translation>Übungen suchen</translation>
        </message>
    </context>
    <context>
        <name>ExerciseForm</name>
        <message>
            <source>New</source>
            <translation>Neu</translation>
        </message>
        <message>
            <source>Sets copied</source>
            <translation>Sätze kopiert</translation>
        </message>
        <message>
            <source>Sets pasted</source>
            <translation>Sätze eingefügt</translation>
        </message>
        <message>
            <source>Confirm</source>
            <translation>Bestätigen</translation>
        </message>
        <message>
            <source>Replace existing sets with copied sets?</source>
            <translation>Vorhandene Sätze durch kopierte ersetzen?</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Name is required</source>
            <translation>Name ist erforderlich</translation>
        </message>
        <message>
            <source>This exercise was deleted elsewhere</source>
            <translation>Diese Übung wurde an anderer Stelle gelöscht</translation>
        </message>
        <message>
            <source>Discard</source>
            <translation>Verwerfen</translation>
        </message>
        <message>
            <source>Discard the new exercise?</source>
            <translation>Neue Übung verwerfen?</translation>
        </message>
        <message>
            <source>Without a name it cannot be saved. Its sets are removed too.</source>
            <translation>Ohne Namen kann die Übung nicht gespeichert werden; auch ihre Sätze werden entfernt.</translation>
        </message>
        <message>
            <source>New exercise discarded</source>
            <translation>Neue Übung verworfen</translation>
        </message>
    </context>
    <context>
        <name>ExerciseFormActions</name>
        <message>
            <source>Set exercise name</source>
            <translation>Übungsname setzen</translation>
        </message>
        <message>
            <source>Set description</source>
            <translation>Beschreibung setzen</translation>
        </message>
        <message>
            <source>Set exercise type</source>
            <translation>Übungstyp setzen</translation>
        </message>
        <message>
            <source>Set intensity unit</source>
            <translation>Intensitätseinheit setzen</translation>
        </message>
        <message>
            <source>Set exercise photo</source>
            <translation>Foto setzen</translation>
        </message>
        <message>
            <source>Toggle tag</source>
            <translation>Tag umschalten</translation>
        </message>
        <message>
            <source>Select phase</source>
            <translation>Phase auswählen</translation>
        </message>
        <message>
            <source>Add set</source>
            <translation>Satz hinzufügen</translation>
        </message>
        <message>
            <source>Update set</source>
            <translation>Satz aktualisieren</translation>
        </message>
        <message>
            <source>Delete set</source>
            <translation>Satz löschen</translation>
        </message>
        <message>
            <source>Copy sets</source>
            <translation>Sätze kopieren</translation>
        </message>
        <message>
            <source>Paste sets</source>
            <translation>Sätze einfügen</translation>
        </message>
        <message>
            <source>Save and close</source>
            <translation>Speichern und schließen</translation>
        </message>
        <message>
            <source>Discard changes</source>
            <translation>Änderungen verwerfen</translation>
        </message>
        <message>
            <source>Insert set</source>
            <translation>Satz einfügen</translation>
        </message>
        <message>
            <source>Reorder sets</source>
            <translation>Sätze umsortieren</translation>
        </message>
    </context>
    <context>
        <name>ExerciseFormScreen</name>
        <message>
            <source>Back</source>
            <translation>Zurück</translation>
        </message>
        <message>
            <source>Edit</source>
            <translation>Bearbeiten</translation>
        </message>
        <message>
            <source>Add Exercise</source>
            <translation>Übung hinzufügen</translation>
        </message>
        <message>
            <source>Photo</source>
            <translation>Foto</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>Description</source>
            <translation>Beschreibung</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>Typ</translation>
        </message>
        <message>
            <source>Load</source>
            <translation>Belastung</translation>
        </message>
        <message>
            <source>Tags</source>
            <translation>Tags</translation>
        </message>
        <message>
            <source>No tags selected</source>
            <translation>Keine Tags ausgewählt</translation>
        </message>
        <message>
            <source>Sets</source>
            <translation>Sätze</translation>
        </message>
        <message>
            <source>New Set</source>
            <translation>Neuer Satz</translation>
        </message>
        <message>
            <source>Working</source>
            <translation>Arbeitssatz</translation>
        </message>
        <message>
            <source>Rest</source>
            <translation>Pause</translation>
        </message>
        <message>
            <source>Copy sets</source>
            <translation>Sätze kopieren</translation>
        </message>
        <message>
            <source>Paste sets</source>
            <translation>Sätze einfügen</translation>
        </message>
        <message>
            <source>New exercise</source>
            <translation>Neue Übung</translation>
        </message>
        <message>
            <source>Records and progress</source>
            <translation>Rekorde und Fortschritt</translation>
        </message>
        <message>
            <source>Discard</source>
            <translation>Verwerfen</translation>
        </message>
    </context>
    <context>
        <name>ExerciseLibrary</name>
        <message>
            <source>The exercise library could not be read.</source>
            <translation>Die Übungsbibliothek konnte nicht gelesen werden.</translation>
        </message>
        <message>
            <source>The exercise library could not be read. Your own exercises work as before.</source>
            <translation>Die Übungsbibliothek konnte nicht gelesen werden. Deine eigenen Übungen funktionieren wie bisher.</translation>
        </message>
        <message>
            <source>Search the exercise library</source>
            <translation>Übungsbibliothek durchsuchen</translation>
        </message>
        <message>
            <source>Add exercises from the library</source>
            <translation>Übungen aus der Bibliothek hinzufügen</translation>
        </message>
    </context>
    <context>
        <name>ExercisePicker</name>
        <message>
            <source>Add %1</source>
            <translation>%1 hinzufügen</translation>
        </message>
    </context>
    <context>
        <name>ExerciseProgress</name>
        <message>
            <source>Heaviest load</source>
            <translation>Schwerste Last</translation>
        </message>
        <message>
            <source>Best estimated one-rep max</source>
            <translation>Bestes geschätztes 1RM</translation>
        </message>
        <message>
            <source>Most reps</source>
            <translation>Meiste Wiederholungen</translation>
        </message>
        <message>
            <source>Longest time</source>
            <translation>Längste Zeit</translation>
        </message>
        <message>
            <source>Longest distance</source>
            <translation>Längste Distanz</translation>
        </message>
        <message>
            <source>Read records</source>
            <translation>Rekorde lesen</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
    </context>
    <context>
        <name>ExerciseProgressScreen</name>
        <message>
            <source>Progress: %1</source>
            <translation>Fortschritt: %1</translation>
        </message>
        <message>
            <source>Progress</source>
            <translation>Fortschritt</translation>
        </message>
        <message>
            <source>Personal records</source>
            <translation>Persönliche Rekorde</translation>
        </message>
        <message>
            <source>No finished workout with this exercise yet</source>
            <translation>Noch kein abgeschlossenes Training mit dieser Übung</translation>
        </message>
        <message>
            <source>Best estimated one-rep max</source>
            <translation>Bestes geschätztes 1RM</translation>
        </message>
        <message>
            <source>Volume per workout</source>
            <translation>Volumen pro Training</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>3 months</source>
            <translation>3 Monate</translation>
        </message>
        <message>
            <source>1 year</source>
            <translation>1 Jahr</translation>
        </message>
        <message>
            <source>All</source>
            <translation>Alle</translation>
        </message>
        <message>
            <source>No finished workout in this period</source>
            <translation>Kein beendetes Training in diesem Zeitraum</translation>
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
        <name>ExercisesScreen</name>
        <message>
            <source>Delete</source>
            <translation>Löschen</translation>
        </message>
        <message>
            <source>Really delete this exercise?</source>
            <translation>Diese Übung wirklich löschen?</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Create new exercise</source>
            <translation>Neue Übung erstellen</translation>
        </message>
        <message>
            <source>Edit exercise</source>
            <translation>Übung bearbeiten</translation>
        </message>
        <message>
            <source>Delete exercise</source>
            <translation>Übung löschen</translation>
        </message>
        <message>
            <source>No exercises yet</source>
            <translation>Noch keine Übungen</translation>
        </message>
        <message>
            <source>Add Exercise</source>
            <translation>Übung hinzufügen</translation>
        </message>
        <message>
            <source>No exercise matches</source>
            <translation>Keine Übung passt</translation>
        </message>
        <message>
            <source>Really delete the exercise "%1"?</source>
            <translation>Übung „%1“ wirklich löschen?</translation>
        </message>
        <message>
            <source>Error: %1</source>
            <translation>Fehler: %1</translation>
        </message>
        <message>
            <source>Browse the library</source>
            <translation>Bibliothek ansehen</translation>
        </message>
    </context>
    <context>
        <name>ForgotPasswordDialog</name>
        <message>
            <source>Reset password</source>
            <translation>Passwort zurücksetzen</translation>
        </message>
        <message>
            <source>Email sent</source>
            <translation>Mail versendet</translation>
        </message>
        <message>
            <source>Enter your email address. We will send you a link to set a new password.</source>
            <translation>Gib deine Email-Adresse ein. Wir schicken dir einen Link mit dem du ein neues Passwort setzen kannst.</translation>
        </message>
        <message>
            <source>If an account with this email exists, we have sent instructions for resetting your password.</source>
            <translation>Falls ein Account mit dieser Email existiert, haben wir eine Anleitung zum Zurücksetzen deines Passworts versendet.</translation>
        </message>
        <message>
            <source>Click the link in the email, set a new password, then sign in here again.</source>
            <translation>Klicke den Link in der Mail, setze ein neues Passwort, und logge dich dann hier wieder ein.</translation>
        </message>
        <message>
            <source>Email</source>
            <translation>Email</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Request link</source>
            <translation>Link anfordern</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>If an account with this email exists, we have sent instructions for resetting your password.

Click the link in the email, set a new password, then sign in here again.</source>
            <translation>Falls ein Account mit dieser Email existiert, haben wir eine Anleitung zum Zurücksetzen deines Passworts versendet.

Klicke den Link in der Mail, setze ein neues Passwort, und logge dich dann hier wieder ein.</translation>
        </message>
    </context>
    <context>
        <name>HistoryCsv</name>
        <message>
            <source>Export history as CSV</source>
            <translation>Verlauf als CSV exportieren</translation>
        </message>
        <message>
            <source>Import history from CSV</source>
            <translation>Verlauf aus CSV importieren</translation>
        </message>
        <message>
            <source>Workouts</source>
            <translation>Trainings</translation>
        </message>
        <message>
            <source>Sets</source>
            <translation>Sätze</translation>
        </message>
        <message>
            <source>Exercises</source>
            <translation>Übungen</translation>
        </message>
        <message>
            <source>Workouts already in your history (skipped)</source>
            <translation>Trainings schon in deinem Verlauf (übersprungen)</translation>
        </message>
        <message>
            <source>and %1 more</source>
            <translation>und %1 weitere</translation>
        </message>
        <message>
            <source>Line %1: %2</source>
            <translation>Zeile %1: %2</translation>
        </message>
        <message>
            <source>Nothing can be imported until these lines are fixed in the file.</source>
            <translation>Nichts kann importiert werden, bis diese Zeilen in der Datei korrigiert sind.</translation>
        </message>
        <message>
            <source>Everything in this file is already in your history.</source>
            <translation>Alles aus dieser Datei ist schon in deinem Verlauf.</translation>
        </message>
        <message>
            <source>%1 of %2 sets</source>
            <translation>%1 von %2 Sätzen</translation>
        </message>
        <message>
            <source>History imported: %1 workouts, %2 sets, %3 new exercises; %4 workouts were already there.</source>
            <translation>Verlauf importiert: %1 Trainings, %2 Sätze, %3 neue Übungen; %4 Trainings waren schon vorhanden.</translation>
        </message>
        <message>
            <source>Import cancelled; nothing was changed.</source>
            <translation>Import abgebrochen; nichts wurde geändert.</translation>
        </message>
        <message>
            <source>Import failed: %1</source>
            <translation>Import fehlgeschlagen: %1</translation>
        </message>
        <message>
            <source>History exported: %1 workouts, %2 sets.</source>
            <translation>Verlauf exportiert: %1 Trainings, %2 Sätze.</translation>
        </message>
        <message>
            <source>Export failed: %1</source>
            <translation>Export fehlgeschlagen: %1</translation>
        </message>
        <message>
            <source>The file cannot be imported: %1</source>
            <translation>Die Datei kann nicht importiert werden: %1</translation>
        </message>
        <message>
            <source>CSV files</source>
            <translation>CSV-Dateien</translation>
        </message>
        <message>
            <source>All files</source>
            <translation>Alle Dateien</translation>
        </message>
        <message>
            <source>Replace this file?</source>
            <translation>Diese Datei ersetzen?</translation>
        </message>
        <message>
            <source>"%1" exists and is not a Liftora history export. Replace it with the history?</source>
            <translation>„%1“ existiert und ist kein Liftora-Verlaufsexport. Durch den Verlauf ersetzen?</translation>
        </message>
        <message>
            <source>Replace</source>
            <translation>Ersetzen</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Writing the history…</source>
            <translation>Verlauf wird geschrieben…</translation>
        </message>
        <message>
            <source>Reading the file…</source>
            <translation>Datei wird gelesen…</translation>
        </message>
        <message>
            <source>Strong export</source>
            <translation>Strong-Export</translation>
        </message>
        <message>
            <source>Strong export (older layout)</source>
            <translation>Strong-Export (älteres Format)</translation>
        </message>
        <message>
            <source>Hevy export</source>
            <translation>Hevy-Export</translation>
        </message>
        <message>
            <source>FitNotes export</source>
            <translation>FitNotes-Export</translation>
        </message>
        <message>
            <source>Liftora history CSV</source>
            <translation>Liftora-Verlauf als CSV</translation>
        </message>
        <message>
            <source>From %1 to %2</source>
            <translation>Vom %1 bis %2</translation>
        </message>
        <message>
            <source>Rest timer rows passed over (they are pauses, not sets): %1</source>
            <translation>Übergangene Pausen-Timer-Zeilen (sie sind Pausen, keine Sätze): %1</translation>
        </message>
        <message>
            <source>Superset groups, not kept (their %1 sets are imported one by one): %2</source>
            <translation>Supersatz-Gruppen, nicht übernommen (ihre %1 Sätze werden einzeln importiert): %2</translation>
        </message>
        <message>
            <source>Exercise categories, not kept: %1</source>
            <translation>Übungskategorien, nicht übernommen: %1</translation>
        </message>
        <message>
            <source>Import</source>
            <translation>Importieren</translation>
        </message>
        <message>
            <source>Import the %1 readable workouts</source>
            <translation>Die %1 lesbaren Trainings importieren</translation>
        </message>
        <message>
            <source>Exercises already in your catalogue</source>
            <translation>Übungen, die schon in deinem Katalog sind</translation>
        </message>
        <message>
            <source>%1 (%2, %3)</source>
            <translation>%1 (%2, %3)</translation>
        </message>
        <message>
            <source>These lines are left out; the rest can be imported.</source>
            <translation>Diese Zeilen werden ausgelassen; der Rest kann importiert werden.</translation>
        </message>
        <message>
            <source>%1 (from the library for “%2”: %3, %4)</source>
            <translation>%1 (aus der Bibliothek für „%2“: %3, %4)</translation>
        </message>
    </context>
    <context>
        <name>HistoryImportDialog</name>
        <message>
            <source>Importing history…</source>
            <translation>Verlauf wird importiert…</translation>
        </message>
        <message>
            <source>Import history</source>
            <translation>Verlauf importieren</translation>
        </message>
        <message>
            <source>New exercises that will be created: %1</source>
            <translation>Neue Übungen, die angelegt werden: %1</translation>
        </message>
        <message>
            <source>Lines that cannot be read: %1</source>
            <translation>Zeilen, die nicht gelesen werden können: %1</translation>
        </message>
        <message>
            <source>Import progress</source>
            <translation>Importfortschritt</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Import</source>
            <translation>Importieren</translation>
        </message>
        <message>
            <source>Weights in this file are in:</source>
            <translation>Gewichte in dieser Datei sind in:</translation>
        </message>
        <message>
            <source>Distances:</source>
            <translation>Distanzen:</translation>
        </message>
        <message>
            <source>Not kept from this file:</source>
            <translation>Aus dieser Datei nicht übernommen:</translation>
        </message>
    </context>
    <context>
        <name>InlineValueInput</name>
        <message>
            <source>Not a number</source>
            <translation>Keine Zahl</translation>
        </message>
    </context>
    <context>
        <name>LanguageChoice</name>
        <message>
            <source>Language</source>
            <translation>Sprache</translation>
        </message>
    </context>
    <context>
        <name>LibraryFacts</name>
        <message>
            <source>Primary muscles</source>
            <translation>Hauptmuskeln</translation>
        </message>
        <message>
            <source>Secondary muscles</source>
            <translation>Hilfsmuskeln</translation>
        </message>
        <message>
            <source>Equipment</source>
            <translation>Ausrüstung</translation>
        </message>
        <message>
            <source>How to</source>
            <translation>So geht's</translation>
        </message>
    </context>
    <context>
        <name>LibraryRowCard</name>
        <message>
            <source>Deselect</source>
            <translation>Auswahl aufheben</translation>
        </message>
        <message>
            <source>Select</source>
            <translation>Auswählen</translation>
        </message>
        <message>
            <source>Added</source>
            <translation>Hinzugefügt</translation>
        </message>
    </context>
    <context>
        <name>LibraryScreen</name>
        <message>
            <source>Exercise library</source>
            <translation>Übungsbibliothek</translation>
        </message>
        <message>
            <source>The exercise library could not be read. Your own exercises work as before.</source>
            <translation>Die Übungsbibliothek konnte nicht gelesen werden. Deine eigenen Übungen funktionieren wie bisher.</translation>
        </message>
        <message>
            <source>Search the library</source>
            <translation>Bibliothek durchsuchen</translation>
        </message>
        <message>
            <source>Muscle</source>
            <translation>Muskel</translation>
        </message>
        <message>
            <source>Equipment</source>
            <translation>Ausrüstung</translation>
        </message>
        <message>
            <source>No library exercise matches</source>
            <translation>Keine Übung der Bibliothek passt</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>In your exercises as "%1".</source>
            <translation>In deinen Übungen als „%1“.</translation>
        </message>
        <message>
            <source>Add to my exercises</source>
            <translation>Zu meinen Übungen hinzufügen</translation>
        </message>
        <message>
            <source>Clear selection</source>
            <translation>Auswahl leeren</translation>
        </message>
        <message>
            <source>Add %1 to my exercises</source>
            <translation>%1 zu meinen Übungen hinzufügen</translation>
        </message>
        <message>
            <source>All muscles</source>
            <translation>Alle Muskeln</translation>
        </message>
        <message>
            <source>All equipment</source>
            <translation>Alle Ausrüstung</translation>
        </message>
        <message>
            <source>Already in your exercises</source>
            <translation>Schon in deinen Übungen</translation>
        </message>
        <message>
            <source>"%1" is in your exercises already. Add it again?</source>
            <translation>„%1“ ist schon in deinen Übungen. Noch einmal hinzufügen?</translation>
        </message>
        <message>
            <source>These are in your exercises already: %1. Add them again?</source>
            <translation>Diese sind schon in deinen Übungen: %1. Noch einmal hinzufügen?</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Add again</source>
            <translation>Noch einmal hinzufügen</translation>
        </message>
        <message>
            <source>"%1" was added to your exercises.</source>
            <translation>„%1“ wurde zu deinen Übungen hinzugefügt.</translation>
        </message>
        <message>
            <source>Exercises added: %1</source>
            <translation>Übungen hinzugefügt: %1</translation>
        </message>
        <message>
            <source>The exercises could not be added.</source>
            <translation>Die Übungen konnten nicht hinzugefügt werden.</translation>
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
        <name>LoginScreen</name>
        <message>
            <source>Please sign in</source>
            <translation>Bitte melde dich an</translation>
        </message>
        <message>
            <source>Create a new account</source>
            <translation>Erstelle einen neuen Account</translation>
        </message>
        <message>
            <source>Email</source>
            <translation>Email</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Passwort</translation>
        </message>
        <message>
            <source>Confirm password</source>
            <translation>Passwort bestätigen</translation>
        </message>
        <message>
            <source>Forgot password?</source>
            <translation>Passwort vergessen?</translation>
        </message>
        <message>
            <source>Sign in</source>
            <translation>Einloggen</translation>
        </message>
        <message>
            <source>Register</source>
            <translation>Registrieren</translation>
        </message>
        <message>
            <source>No account yet? Register</source>
            <translation>Noch kein Account? Registrieren</translation>
        </message>
        <message>
            <source>Already have an account? Sign in</source>
            <translation>Hast du schon einen Account? Einloggen</translation>
        </message>
        <message>
            <source>or</source>
            <translation>oder</translation>
        </message>
        <message>
            <source>Sign in with Google</source>
            <translation>Mit Google anmelden</translation>
        </message>
        <message>
            <source>Sign in with Apple</source>
            <translation>Mit Apple anmelden</translation>
        </message>
        <message>
            <source>Coming soon — needs the Apple Developer Program</source>
            <translation>Bald verfügbar — braucht Apple Developer Program</translation>
        </message>
        <message>
            <source>Confirm your email</source>
            <translation>Bestätige deine Email</translation>
        </message>
        <message>
            <source>We sent a confirmation link to</source>
            <translation>Wir haben einen Bestätigungslink an</translation>
        </message>
        <message>
            <source>Click the link, then "Check again".</source>
            <translation>geschickt. Klicke den Link und dann auf "Erneut prüfen".</translation>
        </message>
        <message>
            <source>DEV: MailHog UI at %1</source>
            <translation>DEV: MailHog UI auf %1</translation>
        </message>
        <message>
            <source>Check again</source>
            <translation>Erneut prüfen</translation>
        </message>
        <message>
            <source>Checking…</source>
            <translation>Wird geprüft…</translation>
        </message>
        <message>
            <source>Your email is not confirmed yet.</source>
            <translation>Deine Email ist noch nicht bestätigt.</translation>
        </message>
        <message>
            <source>Sending…</source>
            <translation>Wird gesendet…</translation>
        </message>
        <message>
            <source>Send confirmation email again</source>
            <translation>Bestätigungs-Mail nochmal senden</translation>
        </message>
        <message>
            <source>Back to sign-in</source>
            <translation>Zurück zum Login</translation>
        </message>
        <message>
            <source>Email missing</source>
            <translation>Email fehlt</translation>
        </message>
        <message>
            <source>Invalid email</source>
            <translation>Ungültige Email</translation>
        </message>
        <message>
            <source>Password missing</source>
            <translation>Passwort fehlt</translation>
        </message>
        <message>
            <source>At least 8 characters</source>
            <translation>Mindestens 8 Zeichen</translation>
        </message>
        <message>
            <source>Please repeat the password</source>
            <translation>Bitte Passwort wiederholen</translation>
        </message>
        <message>
            <source>Passwords do not match</source>
            <translation>Passwörter stimmen nicht überein</translation>
        </message>
        <message>
            <source>Confirmation email sent again</source>
            <translation>Bestätigungs-Mail wurde erneut versendet</translation>
        </message>
        <message>
            <source>Sending failed: %1</source>
            <translation>Versenden fehlgeschlagen: %1</translation>
        </message>
        <message>
            <source>Request failed: %1</source>
            <translation>Fehler beim Anfordern: %1</translation>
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
        <name>PageScrollBar</name>
        <message>
            <source>Scroll position</source>
            <translation>Scrollposition</translation>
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
        <message>
            <source>This phase was deleted elsewhere</source>
            <translation>Diese Phase wurde an anderer Stelle gelöscht</translation>
        </message>
    </context>
    <context>
        <name>PhotoService</name>
        <message>
            <source>Choose a photo</source>
            <translation>Foto auswählen</translation>
        </message>
        <message>
            <source>Images</source>
            <translation>Bilder</translation>
        </message>
        <message>
            <source>Images (%1)</source>
            <translation>Bilder (%1)</translation>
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
        <name>ProfileScreen</name>
        <message>
            <source>Open profile editor</source>
            <translation>Profil-Editor öffnen</translation>
        </message>
        <message>
            <source>Could not load the profile</source>
            <translation>Profil konnte nicht geladen werden</translation>
        </message>
        <message>
            <source>Try again</source>
            <translation>Erneut versuchen</translation>
        </message>
        <message>
            <source>Edit profile</source>
            <translation>Profil bearbeiten</translation>
        </message>
        <message>
            <source>Sign out</source>
            <translation>Abmelden</translation>
        </message>
        <message>
            <source>Email verified</source>
            <translation>Email verifiziert</translation>
        </message>
        <message>
            <source>Email not verified</source>
            <translation>Email nicht verifiziert</translation>
        </message>
        <message>
            <source>Account</source>
            <translation>Account</translation>
        </message>
        <message>
            <source>Member since</source>
            <translation>Mitglied seit</translation>
        </message>
        <message>
            <source>Birthday</source>
            <translation>Geburtstag</translation>
        </message>
        <message>
            <source>Body weight</source>
            <translation>Körpergewicht</translation>
        </message>
        <message>
            <source>Language</source>
            <translation>Sprache</translation>
        </message>
        <message>
            <source>Danger zone</source>
            <translation>Gefahrenzone</translation>
        </message>
        <message>
            <source>Deleting your account is permanent and cannot be undone. All your data will be removed.</source>
            <translation>Account-Löschung ist dauerhaft und kann nicht rückgängig gemacht werden. Alle deine Daten werden entfernt.</translation>
        </message>
        <message>
            <source>Delete account</source>
            <translation>Account löschen</translation>
        </message>
        <message>
            <source>Deleting the account needs a connection to the server.</source>
            <translation>Zum Löschen des Accounts brauchst du eine Verbindung zum Server.</translation>
        </message>
    </context>
    <context>
        <name>ProgressChart</name>
        <message>
            <source>best %1</source>
            <translation>bestes %1</translation>
        </message>
        <message>
            <source>%2  ·  best %1</source>
            <translation>%2  ·  bestes %1</translation>
        </message>
        <message>
            <source>No values yet.</source>
            <translation>Noch keine Werte.</translation>
        </message>
        <message>
            <source>Workouts: %1. Best: %2.</source>
            <translation>Trainings: %1. Bestwert: %2.</translation>
        </message>
        <message>
            <source>Workouts: %1.</source>
            <translation>Trainings: %1.</translation>
        </message>
    </context>
    <context>
        <name>RestTimer</name>
        <message>
            <source>Rest is over</source>
            <translation>Pause ist vorbei</translation>
        </message>
    </context>
    <context>
        <name>RestTimerBar</name>
        <message>
            <source>Rest timer</source>
            <translation>Pausentimer</translation>
        </message>
        <message>
            <source>Rest</source>
            <translation>Pause</translation>
        </message>
        <message>
            <source>−15 s</source>
            <translation>−15 s</translation>
        </message>
        <message>
            <source>15 seconds less</source>
            <translation>15 Sekunden weniger</translation>
        </message>
        <message>
            <source>+15 s</source>
            <translation>+15 s</translation>
        </message>
        <message>
            <source>15 seconds more</source>
            <translation>15 Sekunden mehr</translation>
        </message>
        <message>
            <source>Skip</source>
            <translation>Überspringen</translation>
        </message>
    </context>
    <context>
        <name>RoutineEditor</name>
        <message>
            <source>Name is required</source>
            <translation>Name ist erforderlich</translation>
        </message>
        <message>
            <source>This routine was deleted elsewhere</source>
            <translation>Diese Routine wurde anderswo gelöscht</translation>
        </message>
        <message>
            <source>Set routine name</source>
            <translation>Routinennamen setzen</translation>
        </message>
        <message>
            <source>Set description</source>
            <translation>Beschreibung setzen</translation>
        </message>
        <message>
            <source>Add exercise</source>
            <translation>Übung hinzufügen</translation>
        </message>
        <message>
            <source>Remove exercise</source>
            <translation>Übung entfernen</translation>
        </message>
        <message>
            <source>Move exercise</source>
            <translation>Übung verschieben</translation>
        </message>
        <message>
            <source>Set targets</source>
            <translation>Ziele setzen</translation>
        </message>
        <message>
            <source>Save and close</source>
            <translation>Speichern und schließen</translation>
        </message>
        <message>
            <source>Discard changes</source>
            <translation>Änderungen verwerfen</translation>
        </message>
        <message>
            <source>Remove "%1" from this routine?</source>
            <translation>„%1“ aus dieser Routine entfernen?</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Remove</source>
            <translation>Entfernen</translation>
        </message>
    </context>
    <context>
        <name>RoutineEditorScreen</name>
        <message>
            <source>Back</source>
            <translation>Zurück</translation>
        </message>
        <message>
            <source>New routine</source>
            <translation>Neue Routine</translation>
        </message>
        <message>
            <source>Edit routine</source>
            <translation>Routine bearbeiten</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>Description</source>
            <translation>Beschreibung</translation>
        </message>
        <message>
            <source>Exercises</source>
            <translation>Übungen</translation>
        </message>
        <message>
            <source>No exercises yet. Add them from your catalogue below.</source>
            <translation>Noch keine Übungen. Füge sie unten aus deinem Katalog hinzu.</translation>
        </message>
        <message>
            <source>Remove from routine</source>
            <translation>Aus Routine entfernen</translation>
        </message>
        <message>
            <source>Sets</source>
            <translation>Sätze</translation>
        </message>
        <message>
            <source>Reps</source>
            <translation>Wdh</translation>
        </message>
        <message>
            <source>Rest</source>
            <translation>Pause</translation>
        </message>
        <message>
            <source>Notes</source>
            <translation>Notizen</translation>
        </message>
        <message>
            <source>Move exercise</source>
            <translation>Übung verschieben</translation>
        </message>
        <message>
            <source>Add exercises</source>
            <translation>Übungen hinzufügen</translation>
        </message>
        <message>
            <source>Your catalogue has no exercises yet. Add some on the Exercises route first.</source>
            <translation>Dein Katalog hat noch keine Übungen. Lege zuerst welche unter „Übungen“ an.</translation>
        </message>
        <message>
            <source>Add</source>
            <translation>Hinzufügen</translation>
        </message>
        <message>
            <source>Remove %1 from routine</source>
            <translation>%1 aus Routine entfernen</translation>
        </message>
        <message>
            <source>Add %1</source>
            <translation>%1 hinzufügen</translation>
        </message>
        <message>
            <source>%1, exercise %2 of %3</source>
            <translation>%1, Übung %2 von %3</translation>
        </message>
    </context>
    <context>
        <name>Routines</name>
        <message>
            <source>about %1 min</source>
            <translation>ca. %1 Min.</translation>
        </message>
        <message>
            <source>1 exercise</source>
            <translation>1 Übung</translation>
        </message>
        <message>
            <source>%1 exercises</source>
            <translation>%1 Übungen</translation>
        </message>
        <message>
            <source>No sets planned in the active phase</source>
            <translation>Keine Sätze in der aktiven Phase geplant</translation>
        </message>
        <message>
            <source>Empty fields: 1 set of the active phase</source>
            <translation>Leere Felder: 1 Satz der aktiven Phase</translation>
        </message>
        <message>
            <source>Empty fields: %1 sets of the active phase</source>
            <translation>Leere Felder: %1 Sätze der aktiven Phase</translation>
        </message>
    </context>
    <context>
        <name>RoutinesScreen</name>
        <message>
            <source>No routines yet</source>
            <translation>Noch keine Routinen</translation>
        </message>
        <message>
            <source>Delete routine</source>
            <translation>Routine löschen</translation>
        </message>
        <message>
            <source>Really delete the routine "%1"? Workouts you logged with it stay in the history.</source>
            <translation>Routine „%1“ wirklich löschen? Damit protokollierte Trainings bleiben im Verlauf.</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Löschen</translation>
        </message>
        <message>
            <source>New routine</source>
            <translation>Neue Routine</translation>
        </message>
        <message>
            <source>Create routine</source>
            <translation>Routine erstellen</translation>
        </message>
        <message>
            <source>Edit routine</source>
            <translation>Routine bearbeiten</translation>
        </message>
        <message>
            <source>Start routine</source>
            <translation>Routine starten</translation>
        </message>
        <message>
            <source>A routine is a workout you repeat, such as "Push day" or "Legs": exercises from your catalogue in order, with target sets, reps and rest. Start it in one step.</source>
            <translation>Eine Routine ist ein Training, das du wiederholst, etwa „Push-Tag“ oder „Beine“: Übungen aus deinem Katalog in fester Reihenfolge, mit Ziel-Sätzen, -Wiederholungen und Pause. Du startest sie mit einem Schritt.</translation>
        </message>
        <message>
            <source>Start</source>
            <translation>Starten</translation>
        </message>
        <message>
            <source>Start %1</source>
            <translation>%1 starten</translation>
        </message>
        <message>
            <source>Delete %1</source>
            <translation>%1 löschen</translation>
        </message>
    </context>
    <context>
        <name>SegmentedSelector</name>
        <message>
            <source>%1 of %2</source>
            <translation>%1 von %2</translation>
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
        <message>
            <source>Whole numbers only</source>
            <translation>Nur ganze Zahlen</translation>
        </message>
        <message>
            <source>Not a number</source>
            <translation>Keine Zahl</translation>
        </message>
        <message>
            <source>No negative values</source>
            <translation>Keine negativen Werte</translation>
        </message>
        <message>
            <source>At most %1</source>
            <translation>Höchstens %1</translation>
        </message>
        <message>
            <source>At least %1</source>
            <translation>Mindestens %1</translation>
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
        <message>
            <source>Delete set</source>
            <translation>Satz löschen</translation>
        </message>
        <message>
            <source>Delete set %1?</source>
            <translation>Satz %1 löschen?</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Set %1 of %2</source>
            <translation>Satz %1 von %2</translation>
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
        <message>
            <source>Tags</source>
            <translation>Tags</translation>
        </message>
        <message>
            <source>Sync</source>
            <translation>Sync</translation>
        </message>
        <message>
            <source>About Liftora</source>
            <translation>Über Liftora</translation>
        </message>
        <message>
            <source>Export backup</source>
            <translation>Sicherung exportieren</translation>
        </message>
        <message>
            <source>Restore backup</source>
            <translation>Sicherung wiederherstellen</translation>
        </message>
        <message>
            <source>Track effort (RPE)</source>
            <translation>Anstrengung erfassen (RPE)</translation>
        </message>
        <message>
            <source>Off</source>
            <translation>Aus</translation>
        </message>
        <message>
            <source>On</source>
            <translation>An</translation>
        </message>
    </context>
    <context>
        <name>ShownMessages</name>
        <message>
            <source>No connection to the server</source>
            <translation>Keine Verbindung zum Server</translation>
        </message>
        <message>
            <source>Sign-in failed</source>
            <translation>Login fehlgeschlagen</translation>
        </message>
        <message>
            <source>Registration failed</source>
            <translation>Registrierung fehlgeschlagen</translation>
        </message>
        <message>
            <source>Unexpected error</source>
            <translation>Unerwarteter Fehler</translation>
        </message>
        <message>
            <source>Session expired, please sign in again</source>
            <translation>Session abgelaufen, bitte neu einloggen</translation>
        </message>
        <message>
            <source>Please confirm your email and sign in again</source>
            <translation>Bitte bestätige deine Email und melde dich erneut an</translation>
        </message>
        <message>
            <source>Google sign-in failed</source>
            <translation>Google-Login fehlgeschlagen</translation>
        </message>
        <message>
            <source>The browser could not be opened</source>
            <translation>Browser konnte nicht geöffnet werden</translation>
        </message>
        <message>
            <source>No answer from FusionAuth within 5 minutes</source>
            <translation>Kein Callback von FusionAuth innerhalb von 5 Minuten</translation>
        </message>
        <message>
            <source>State mismatch in the OAuth callback (CSRF?)</source>
            <translation>State-Mismatch im OAuth-Callback (CSRF?)</translation>
        </message>
        <message>
            <source>No authorization code in the callback</source>
            <translation>Kein Authorization-Code im Callback</translation>
        </message>
        <message>
            <source>OAuth error</source>
            <translation>OAuth-Fehler</translation>
        </message>
        <message>
            <source>Not authenticated</source>
            <translation>Nicht authentifiziert</translation>
        </message>
        <message>
            <source>The sign-in server sent an incomplete answer. Try again later.</source>
            <translation>Der Anmeldeserver hat eine unvollständige Antwort geschickt. Versuch es später noch einmal.</translation>
        </message>
        <message>
            <source>The server cannot be reached. Check your internet connection and try again.</source>
            <translation>Der Server ist nicht erreichbar. Prüfe deine Internetverbindung und versuch es noch einmal.</translation>
        </message>
        <message>
            <source>The server does not answer. Check your internet connection and try again.</source>
            <translation>Der Server antwortet nicht. Prüfe deine Internetverbindung und versuch es noch einmal.</translation>
        </message>
        <message>
            <source>The server stopped answering. Try again in a few minutes.</source>
            <translation>Der Server antwortet nicht mehr. Versuch es in ein paar Minuten noch einmal.</translation>
        </message>
        <message>
            <source>The server has a problem at the moment. Try again later.</source>
            <translation>Der Server hat gerade ein Problem. Versuch es später noch einmal.</translation>
        </message>
        <message>
            <source>The server refused the request. Try again later.</source>
            <translation>Der Server hat die Anfrage abgelehnt. Versuch es später noch einmal.</translation>
        </message>
        <message>
            <source>The server's answer could not be read. Try again later.</source>
            <translation>Die Antwort des Servers konnte nicht gelesen werden. Versuch es später noch einmal.</translation>
        </message>
        <message>
            <source>Something went wrong. Try again later.</source>
            <translation>Etwas ist schiefgelaufen. Versuch es später noch einmal.</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>Must be at most %1 characters long.</source>
            <translation>Höchstens %1 Zeichen.</translation>
        </message>
        <message>
            <source>Must be at least 1 character long.</source>
            <translation>Mindestens 1 Zeichen.</translation>
        </message>
        <message>
            <source>Must not contain control characters such as tabs.</source>
            <translation>Darf keine Steuerzeichen wie Tabulatoren enthalten.</translation>
        </message>
    </context>
    <context>
        <name>SignOut</name>
        <message>
            <source>Really sign out?</source>
            <translation>Wirklich abmelden?</translation>
        </message>
        <message>
            <source>After signing out you will see the sign-in screen. Your data stays on the server.</source>
            <translation>Nach dem Abmelden siehst du den Login-Screen. Deine Daten bleiben auf dem Server erhalten.</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Sign out</source>
            <translation>Abmelden</translation>
        </message>
        <message>
            <source>Sync failed</source>
            <translation>Synchronisation fehlgeschlagen</translation>
        </message>
        <message>
            <source>You have 1 change that is not on the server yet. The server cannot be reached right now.</source>
            <translation>Du hast 1 Änderung die noch nicht auf dem Server sind. Der Server ist gerade nicht erreichbar.</translation>
        </message>
        <message>
            <source>You have %1 changes that are not on the server yet. The server cannot be reached right now.</source>
            <translation>Du hast %1 Änderungen die noch nicht auf dem Server sind. Der Server ist gerade nicht erreichbar.</translation>
        </message>
        <message>
            <source>If you sign out now, it will be lost.</source>
            <translation>Wenn du jetzt abmeldest, geht sie verloren.</translation>
        </message>
        <message>
            <source>If you sign out now, they will be lost.</source>
            <translation>Wenn du jetzt abmeldest, gehen sie verloren.</translation>
        </message>
        <message>
            <source>Sign out anyway</source>
            <translation>Trotzdem abmelden</translation>
        </message>
        <message>
            <source>Sign-out failed</source>
            <translation>Abmelden fehlgeschlagen</translation>
        </message>
        <message>
            <source>The sign-in could not be removed from this device. Please try again.</source>
            <translation>Die Anmeldung konnte nicht von diesem Gerät entfernt werden. Bitte versuche es erneut.</translation>
        </message>
        <message>
            <source>OK</source>
            <translation>OK</translation>
        </message>
        <message>
            <source>1 workout is kept only on this device and will be deleted.</source>
            <translation>1 Training ist nur auf diesem Gerät gespeichert und wird gelöscht.</translation>
        </message>
        <message>
            <source>%1 workouts are kept only on this device and will be deleted.</source>
            <translation>%1 Trainings sind nur auf diesem Gerät gespeichert und werden gelöscht.</translation>
        </message>
        <message>
            <source>1 routine is kept only on this device and will be deleted.</source>
            <translation>1 Routine ist nur auf diesem Gerät gespeichert und wird gelöscht.</translation>
        </message>
        <message>
            <source>%1 routines are kept only on this device and will be deleted.</source>
            <translation>%1 Routinen sind nur auf diesem Gerät gespeichert und werden gelöscht.</translation>
        </message>
        <message>
            <source>1 workout</source>
            <translation>1 Training</translation>
        </message>
        <message>
            <source>%1 workouts</source>
            <translation>%1 Trainings</translation>
        </message>
        <message>
            <source>1 routine</source>
            <translation>1 Routine</translation>
        </message>
        <message>
            <source>%1 routines</source>
            <translation>%1 Routinen</translation>
        </message>
        <message>
            <source>%1 and %2 are kept only on this device and will be deleted.</source>
            <translation>%1 und %2 sind nur auf diesem Gerät gespeichert und werden gelöscht.</translation>
        </message>
        <message>
            <source>Export backup first</source>
            <translation>Erst Sicherung exportieren</translation>
        </message>
        <message>
            <source>Sending your changes</source>
            <translation>Änderungen werden gesendet</translation>
        </message>
        <message>
            <source>Your changes are being sent to the server before you sign out.</source>
            <translation>Deine Änderungen werden vor dem Abmelden an den Server gesendet.</translation>
        </message>
        <message>
            <source>The sign-in could not be removed from this device. Please try again.

%1</source>
            <translation>Die Anmeldung konnte nicht von diesem Gerät entfernt werden. Bitte versuche es erneut.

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
            <translation>Noch nicht synchronisiert</translation>
        </message>
        <message>
            <source>Last sync: %1</source>
            <translation>Zuletzt: %1</translation>
        </message>
        <message>
            <source>Syncing…</source>
            <translation>Synchronisiere…</translation>
        </message>
        <message>
            <source>Successful — %1</source>
            <translation>Erfolgreich – %1</translation>
        </message>
        <message>
            <source>Sync failed</source>
            <translation>Fehler bei der Synchronisation</translation>
        </message>
        <message>
            <source>Sync now</source>
            <translation>Jetzt synchronisieren</translation>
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
        <message>
            <source>This tag was deleted elsewhere</source>
            <translation>Dieser Tag wurde an anderer Stelle gelöscht</translation>
        </message>
        <message>
            <source>Tags</source>
            <translation>Tags</translation>
        </message>
    </context>
    <context>
        <name>TimeWheelSheet</name>
        <message>
            <source>Or type it: 4 5 gives 45 s</source>
            <translation>Oder tippe sie ein: 4 5 ergibt 45 s</translation>
        </message>
    </context>
    <context>
        <name>WindowOverlays</name>
        <message>
            <source>The dialog could not be opened.</source>
            <translation>Der Dialog konnte nicht geöffnet werden.</translation>
        </message>
    </context>
    <context>
        <name>WorkoutDetail</name>
        <message>
            <source>Delete workout?</source>
            <translation>Training löschen?</translation>
        </message>
        <message>
            <source>This workout and its sets will be deleted from this device.</source>
            <translation>Dieses Training und seine Sätze werden von diesem Gerät gelöscht.</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Löschen</translation>
        </message>
        <message>
            <source>%1 at RPE %2</source>
            <translation>%1 bei RPE %2</translation>
        </message>
    </context>
    <context>
        <name>WorkoutDetailScreen</name>
        <message>
            <source>Workout details</source>
            <translation>Trainingsdetails</translation>
        </message>
        <message>
            <source>This workout no longer exists.</source>
            <translation>Dieses Training gibt es nicht mehr.</translation>
        </message>
        <message>
            <source>Duration: %1</source>
            <translation>Dauer: %1</translation>
        </message>
        <message>
            <source>Sets done: %1</source>
            <translation>Erledigte Sätze: %1</translation>
        </message>
        <message>
            <source>Volume: %1</source>
            <translation>Volumen: %1</translation>
        </message>
        <message>
            <source>Notes: %1</source>
            <translation>Notizen: %1</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Erledigt</translation>
        </message>
        <message>
            <source>Not done</source>
            <translation>Nicht erledigt</translation>
        </message>
        <message>
            <source>Delete workout</source>
            <translation>Training löschen</translation>
        </message>
        <message>
            <source>Duration: %1 · Sets done: %2 · Volume: %3</source>
            <translation>Dauer: %1 · Erledigte Sätze: %2 · Volumen: %3</translation>
        </message>
    </context>
    <context>
        <name>WorkoutHistory</name>
        <message>
            <source>Delete workout?</source>
            <translation>Training löschen?</translation>
        </message>
        <message>
            <source>This workout and its sets will be deleted from this device.</source>
            <translation>Dieses Training und seine Sätze werden von diesem Gerät gelöscht.</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Delete</source>
            <translation>Löschen</translation>
        </message>
        <message>
            <source>Open workout</source>
            <translation>Training öffnen</translation>
        </message>
    </context>
    <context>
        <name>WorkoutHistoryScreen</name>
        <message>
            <source>Workout history</source>
            <translation>Trainingsverlauf</translation>
        </message>
        <message>
            <source>No finished workouts yet</source>
            <translation>Noch keine abgeschlossenen Trainings</translation>
        </message>
    </context>
    <context>
        <name>WorkoutOverviewCard</name>
        <message>
            <source>Exercises: %1</source>
            <translation>Übungen: %1</translation>
        </message>
        <message>
            <source>Sets done: %1</source>
            <translation>Erledigte Sätze: %1</translation>
        </message>
        <message>
            <source>Volume: %1</source>
            <translation>Volumen: %1</translation>
        </message>
        <message>
            <source>Delete workout</source>
            <translation>Training löschen</translation>
        </message>
        <message>
            <source>%1 · Exercises: %2 · Sets done: %3 · Volume: %4</source>
            <translation>%1 · Übungen: %2 · Erledigte Sätze: %3 · Volumen: %4</translation>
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
        <message>
            <source>Start workout</source>
            <translation>Training starten</translation>
        </message>
        <message>
            <source>Continue workout</source>
            <translation>Training fortsetzen</translation>
        </message>
        <message>
            <source>Open history</source>
            <translation>Verlauf öffnen</translation>
        </message>
        <message>
            <source>Workout in progress</source>
            <translation>Training läuft</translation>
        </message>
        <message>
            <source>Choose exercises; their sets come from the active phase.</source>
            <translation>Wähle Übungen; ihre Sätze kommen aus der aktiven Phase.</translation>
        </message>
        <message>
            <source>Start empty workout</source>
            <translation>Leeres Training starten</translation>
        </message>
        <message>
            <source>Recent workouts</source>
            <translation>Letzte Trainings</translation>
        </message>
        <message>
            <source>History</source>
            <translation>Verlauf</translation>
        </message>
        <message>
            <source>No finished workouts yet</source>
            <translation>Noch keine abgeschlossenen Trainings</translation>
        </message>
        <message>
            <source>Your catalogue has no exercises yet. Create them under Exercises, then choose them here.</source>
            <translation>Dein Katalog enthält noch keine Übungen. Lege sie unter Übungen an und wähle sie dann hier aus.</translation>
        </message>
        <message>
            <source>Go to Exercises</source>
            <translation>Zu den Übungen</translation>
        </message>
        <message>
            <source>No exercise matches the search and the chosen tags.</source>
            <translation>Keine Übung passt zur Suche und zu den gewählten Tags.</translation>
        </message>
        <message>
            <source>Open progress</source>
            <translation>Fortschritt öffnen</translation>
        </message>
        <message>
            <source>Start from a routine</source>
            <translation>Aus einer Routine starten</translation>
        </message>
        <message>
            <source>Start from a routine: %1</source>
            <translation>Aus einer Routine starten: %1</translation>
        </message>
        <message>
            <source>Start workout (%1)</source>
            <translation>Training starten (%1)</translation>
        </message>
        <message>
            <source>Browse the library</source>
            <translation>Bibliothek ansehen</translation>
        </message>
    </context>
    <context>
        <name>WorkoutSession</name>
        <message>
            <source>%1: heaviest load %2</source>
            <translation>%1: schwerste Last %2</translation>
        </message>
        <message>
            <source>%1: best estimated one-rep max %2</source>
            <translation>%1: bestes geschätztes 1RM %2</translation>
        </message>
        <message>
            <source>%1: most reps %2</source>
            <translation>%1: meiste Wiederholungen %2</translation>
        </message>
        <message>
            <source>%1: longest time %2</source>
            <translation>%1: längste Zeit %2</translation>
        </message>
        <message>
            <source>%1: longest distance %2</source>
            <translation>%1: längste Distanz %2</translation>
        </message>
        <message>
            <source>Discard workout?</source>
            <translation>Training verwerfen?</translation>
        </message>
        <message>
            <source>This workout and every set logged in it will be deleted.</source>
            <translation>Dieses Training und alle darin protokollierten Sätze werden gelöscht.</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Discard</source>
            <translation>Verwerfen</translation>
        </message>
        <message>
            <source>Log set</source>
            <translation>Satz protokollieren</translation>
        </message>
        <message>
            <source>Complete set</source>
            <translation>Satz abhaken</translation>
        </message>
        <message>
            <source>Uncomplete set</source>
            <translation>Haken entfernen</translation>
        </message>
        <message>
            <source>Add exercise</source>
            <translation>Übung hinzufügen</translation>
        </message>
        <message>
            <source>Add set</source>
            <translation>Satz hinzufügen</translation>
        </message>
        <message>
            <source>Rest timer</source>
            <translation>Pausentimer</translation>
        </message>
        <message>
            <source>Finish workout</source>
            <translation>Training beenden</translation>
        </message>
        <message>
            <source>Discard workout</source>
            <translation>Training verwerfen</translation>
        </message>
        <message>
            <source>Warm-up set</source>
            <translation>Aufwärmsatz</translation>
        </message>
        <message>
            <source>Drop set</source>
            <translation>Dropsatz</translation>
        </message>
        <message>
            <source>Set to failure</source>
            <translation>Satz bis zum Muskelversagen</translation>
        </message>
        <message>
            <source>Working set</source>
            <translation>Arbeitssatz</translation>
        </message>
        <message>
            <source>An RPE from 1 to 10, in halves.</source>
            <translation>Ein RPE von 1 bis 10, in halben Schritten.</translation>
        </message>
    </context>
    <context>
        <name>WorkoutSessionScreen</name>
        <message>
            <source>Workout summary</source>
            <translation>Trainingsübersicht</translation>
        </message>
        <message>
            <source>Running workout</source>
            <translation>Laufendes Training</translation>
        </message>
        <message>
            <source>Duration: %1</source>
            <translation>Dauer: %1</translation>
        </message>
        <message>
            <source>Sets done: %1</source>
            <translation>Erledigte Sätze: %1</translation>
        </message>
        <message>
            <source>Volume: %1</source>
            <translation>Volumen: %1</translation>
        </message>
        <message>
            <source>New personal records</source>
            <translation>Neue persönliche Rekorde</translation>
        </message>
        <message>
            <source>No new personal records</source>
            <translation>Keine neuen persönlichen Rekorde</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Fertig</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>Elapsed time</source>
            <translation>Verstrichene Zeit</translation>
        </message>
        <message>
            <source>Last time: %1</source>
            <translation>Letztes Mal: %1</translation>
        </message>
        <message>
            <source>First time</source>
            <translation>Zum ersten Mal</translation>
        </message>
        <message>
            <source>Add set</source>
            <translation>Satz hinzufügen</translation>
        </message>
        <message>
            <source>No exercises yet: add one below.</source>
            <translation>Noch keine Übungen: füge unten eine hinzu.</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>Add exercise</source>
            <translation>Übung hinzufügen</translation>
        </message>
        <message>
            <source>Notes</source>
            <translation>Notizen</translation>
        </message>
        <message>
            <source>Finish workout</source>
            <translation>Training beenden</translation>
        </message>
        <message>
            <source>Discard</source>
            <translation>Verwerfen</translation>
        </message>
        <message>
            <source>Your catalogue has no exercises yet. Create them under Exercises; this workout stays open.</source>
            <translation>Dein Katalog enthält noch keine Übungen. Lege sie unter Übungen an; dieses Training bleibt offen.</translation>
        </message>
        <message>
            <source>Go to Exercises</source>
            <translation>Zu den Übungen</translation>
        </message>
        <message>
            <source>Every exercise of your catalogue is already in this workout.</source>
            <translation>Alle Übungen deines Katalogs sind schon in diesem Training.</translation>
        </message>
        <message>
            <source>Duration: %1 · Sets done: %2 · Volume: %3</source>
            <translation>Dauer: %1 · Erledigte Sätze: %2 · Volumen: %3</translation>
        </message>
        <message>
            <source>Elapsed time %1</source>
            <translation>Verstrichene Zeit %1</translation>
        </message>
    </context>
    <context>
        <name>WorkoutSetRow</name>
        <message>
            <source>Target</source>
            <translation>Ziel</translation>
        </message>
        <message>
            <source>Remove set</source>
            <translation>Satz entfernen</translation>
        </message>
        <message>
            <source>Mark as not done</source>
            <translation>Als nicht erledigt markieren</translation>
        </message>
        <message>
            <source>Mark as done</source>
            <translation>Als erledigt markieren</translation>
        </message>
        <message>
            <source>Target %1</source>
            <translation>Ziel %1</translation>
        </message>
        <message>
            <source>Set %1, %2. Change the kind of set</source>
            <translation>Satz %1, %2. Art des Satzes ändern</translation>
        </message>
        <message>
            <source>RPE</source>
            <translation>RPE</translation>
        </message>
    </context>
</TS>
