<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en">
<context>
    <name>Announce</name>
    <message numerus="yes">
        <source>%1: %2; %3 hold.</source>
        <translation>
            <numerusform>%1: %2; %3 holds.</numerusform>
            <numerusform>%1: %2; %3 hold.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1; %2 hold</source>
        <translation>
            <numerusform>%1; %2 holds</numerusform>
            <numerusform>%1; %2 hold</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Carry</name>
    <message numerus="yes">
        <source>The roster has room for %1 more; %2 characters after them left out.</source>
        <translation>
            <numerusform>The roster has room for %1 more; %2 character after them left out.</numerusform>
            <numerusform>The roster has room for %1 more; %2 characters after them left out.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CarryDialog</name>
    <message numerus="yes">
        <source>%n notes</source>
        <translation>
            <numerusform>%n note</numerusform>
            <numerusform>%n notes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>CharacterCsv</name>
    <message numerus="yes">
        <source>Line %1: it has %n fields where the first line has %2.</source>
        <translation>
            <numerusform>Line %1: it has %n field where the first line has %2.</numerusform>
            <numerusform>Line %1: it has %n fields where the first line has %2.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Failure</name>
    <message numerus="yes">
        <source>A character carries at most %n counters</source>
        <translation>
            <numerusform>A character carries at most %n counter</numerusform>
            <numerusform>A character carries at most %n counters</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>A counter's name is 1 to %n characters, none of them a control character</source>
        <translation>
            <numerusform>A counter's name is 1 to %n character, none of them a control character</numerusform>
            <numerusform>A counter's name is 1 to %n characters, none of them a control character</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>Restore</name>
    <message numerus="yes">
        <source>%n session journals could not be read (the newest: %1). They are kept aside in %2.</source>
        <translation>
            <numerusform>%n session journal could not be read (the newest: %1). It is kept aside in %2.</numerusform>
            <numerusform>%n session journals could not be read (the newest: %1). They are kept aside in %2.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>

%n other session journals wait.</source>
        <translation>
            <numerusform>

One other session journal waits.</numerusform>
            <numerusform>

%n other session journals wait.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orvanel::CarryCommands</name>
    <message numerus="yes">
        <source>The list was written without %n lines whose Speed or Dexterity does not read</source>
        <translation>
            <numerusform>The list was written without %n line whose Speed or Dexterity does not read</numerusform>
            <numerusform>The list was written without %n lines whose Speed or Dexterity does not read</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orvanel::CarryDialog</name>
    <message numerus="yes">
        <source>From %1, %n characters to add:</source>
        <translation>
            <numerusform>From %1, %n character to add:</numerusform>
            <numerusform>From %1, %n characters to add:</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n lines are not added:</source>
        <translation>
            <numerusform>%n line is not added:</numerusform>
            <numerusform>%n lines are not added:</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orvanel::EditCharactersDialog</name>
    <message numerus="yes">
        <source>%1 deleted; %n characters left.</source>
        <translation>
            <numerusform>%1 deleted; %n character left.</numerusform>
            <numerusform>%1 deleted; %n characters left.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orvanel::Session</name>
    <message numerus="yes">
        <source>%n others</source>
        <translation>
            <numerusform>%n other</numerusform>
            <numerusform>%n others</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n characters</source>
        <translation>
            <numerusform>%n character</numerusform>
            <numerusform>%n characters</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Add %n characters</source>
        <translation>
            <numerusform>Add %n character</numerusform>
            <numerusform>Add %n characters</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orvanel::ShareDialog</name>
    <message numerus="yes">
        <source>%n devices follow the combat.</source>
        <translation>
            <numerusform>One device follows the combat.</numerusform>
            <numerusform>%n devices follow the combat.</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>orvanel::TurnChartWindow</name>
    <message numerus="yes">
        <source>%1 on %2 for %n phases.</source>
        <translation>
            <numerusform>%1 on %2 for %n phase.</numerusform>
            <numerusform>%1 on %2 for %n phases.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n copies of %1 added.</source>
        <translation>
            <numerusform>%n copy of %1 added.</numerusform>
            <numerusform>%n copies of %1 added.</numerusform>
        </translation>
    </message>
</context>
</TS>