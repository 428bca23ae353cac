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
</TS>
