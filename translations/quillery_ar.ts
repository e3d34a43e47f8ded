<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar_EG">
<context>
    <name>AboutSettingsPage</name>
    <message>
        <source>Data Management</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export your data as a .quillery file for backup, or import a backup to restore your notes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillery icon</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A simple, elegant note-taking app with conversation-style threading.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttachmentDropArea</name>
    <message>
        <source>Drop to attach</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttachmentEditorPreview</name>
    <message>
        <source>Will be deleted on save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep</source>
        <extracomment>Keep the attachment a save would delete / remove the attachment when saving.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttachmentImage</name>
    <message>
        <source>Image unavailable</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not open image</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photo</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AttachmentSheet</name>
    <message>
        <source>Add Attachment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Photo library</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove attachment</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Backup</name>
    <message>
        <source>Could not write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not read %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no note store to export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export was closed before it finished.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Quillery Backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import from Another App</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillery Notes </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export to Markdown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not create %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not add %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not set up %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not finish %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not finish %1: no central directory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not finish %1: bad Zip64 record.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not finish %1: short central directory.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not finish %1: bad central header.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not finish %1: bad local header.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup is damaged: %1 %2.</source>
        <extracomment>%1 is an entry of the backup (&quot;notes.json&quot;), %2 what is wrong with it (&quot;is cut short&quot;).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup&apos;s entry %1 is encrypted; Quillery imports only backups without a password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup&apos;s entry %1 is compressed with a method Quillery cannot read (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is not enough memory to read the backup&apos;s entry %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is empty; it is not a Quillery backup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup is damaged: the file is cut short and its table of contents is missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is not a Quillery backup (not a ZIP archive).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup is damaged: its table of contents does not match its entries.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup is split over several files; Quillery imports a backup kept in one file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 does not exist.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file %1 cannot be opened: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is not enough memory to read the backup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup is damaged: the file is cut short.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup is damaged: its table of contents cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup is damaged: it holds two entries named %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup has no entry %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup&apos;s entry %1 is too large to import (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Imported %1</source>
        <extracomment>The start of the summary of an import from another app: &quot;Imported 12 notes&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln notes</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source> into %1</source>
        <extracomment>After &quot;Imported 12 notes&quot;: the stacks the import made.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln new stacks</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>; %1 already in Quillery</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln notes were</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>; skipped %1 Quillery does not keep: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln items</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>There is no store to import into.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not create the folder %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup is damaged: %1 holds %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup is damaged: %1 is not valid JSON (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is no store to export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not empty; choose a new folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be made.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be copied into the export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder %1 cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder holds more than %1 files; choose the export&apos;s own folder.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 cannot be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is larger than %2 MB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The attachments folder cannot be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The attachments folder cannot be written: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export names %1, which is not in it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The archive holds more than %1 files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid backup: stacks.json missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid backup: notes.json missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup&apos;s entry %1 unpacks to more than %2 times its packed size (%3); Quillery refuses it as unsafe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid backup: manifest.json missing.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup is damaged: manifest.json is not valid JSON.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid backup: manifest.json has no numeric schemaVersion.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backup file is from a newer version of the app and cannot be imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup is damaged: %1 in stacks.json cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup&apos;s stack named &quot;%1&quot; cannot be imported: stack names must have 1 to 80 characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup is damaged: %1 in notes.json cannot be read: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup&apos;s note from %1 is too long to import.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup is damaged: %1 in notes.json holds a value too long to import.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown attachment type during import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup&apos;s %1 %2 is too large to import (%3; the largest Quillery takes is %4).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>There is not enough free disk space to import this backup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup is damaged: its notes changed while they were read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not UTF-8 text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not valid JSON.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A note of the export is longer than %1 characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export holds more than %1 notes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln messages</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln memos</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln photos</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln voice messages</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln voice notes</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln damaged messages</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln service messages</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln photos not included in the export</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln voice messages not included in the export</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln missing files</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln videos</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln stickers</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln audio files</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln files</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln other messages</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln empty messages</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln notes in the trash</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln empty notes</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln empty files</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The Telegram export holds no Saved Messages; export them with the &quot;Machine-readable JSON&quot; format.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a Telegram export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Telegram export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The archive&apos;s manifest is not a Memos export&apos;s.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Memos export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Google Keep export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder holds no Google Keep notes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Markdown folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder holds no Markdown files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is a Quillery backup: bring it back with Import Data.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>does not match its checksum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is cut short</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>holds corrupt compressed data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>has a header that does not match the archive&apos;s table of contents</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>holds more data than its header says</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the file ended early</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>voice note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Archived</source>
        <extracomment>The stack that archived memos and Google Keep notes are brought into.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>an element too large to import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>values nested too deeply</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>holds a key too long to import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not valid JSON (at byte %1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>is not a list (a JSON array)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>holds an element that is not an object</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The file is a ZIP archive but not a Quillery backup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup is damaged: its table of contents names entries that are not there.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 shortened to 80 characters.</source>
        <extracomment>After an import&apos;s summary: &quot;1 stack name was shortened…&quot;, names longer than a stack name may be.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln stack names were</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln photos not included in the export (too large)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln voice messages not included in the export (too large)</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln photos not available in the export</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln voice messages not available in the export</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Forwarded from %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export&apos;s file %1 is too large to import (%2; the largest Quillery takes is %3).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a Simplenote export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Simplenote export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a Standard Notes backup.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This Standard Notes backup is encrypted. In Standard Notes, choose Preferences → Backups and download a decrypted backup, then import that file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Standard Notes backup</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>[Encrypted text]</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a valid Evernote export (%2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The import was cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not an Evernote export.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Evernote export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The export changed while it was imported.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not write %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file of the export is larger than %1 bytes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%Ln encrypted sections</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln damaged attachments</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%Ln encrypted notes</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Joplin export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The folder holds no Joplin notes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is no export Quillery can read: choose a Telegram export&apos;s result.json, a Memos or Google Takeout archive, an Evernote export (.enex), a Joplin export (JEX or RAW), a Simplenote export, a decrypted Standard Notes backup, or a note of a folder of Markdown files.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is not a whole archive.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Capture</name>
    <message>
        <source>There is nothing to store: the note is empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeline</source>
        <extracomment>Where a quick note goes when it is in no stack.</extracomment>
        <translation type="unfinished">الخط الزمني</translation>
    </message>
    <message>
        <source>The quick note could not be kept for later.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeleteNoteDialog</name>
    <message>
        <source>Delete Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The note and any attachments will be permanently removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DeleteStackDialog</name>
    <message>
        <source>Delete Stack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>All notes inside will move back to the timeline. This cannot be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DialogCard</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DraftPhotoPreview</name>
    <message>
        <source>Remove photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tap to preview</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DraftVoicePreview</name>
    <message>
        <source>Voice note ready</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove voice note</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileDialog</name>
    <message>
        <source>File name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Filter</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FontOptionCard</name>
    <message>
        <source>The quick brown fox jumps over the lazy dog</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Host</name>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Images (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillery Backup (%1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillery could not start.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ImagePreview</name>
    <message>
        <source>Photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LinkPreview</name>
    <message>
        <source>Something went wrong!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Oops! Unable to parse the url. We have sent feedback to our developers &amp; we will try to fix this in our next release. Thanks!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LinkPreviewError</name>
    <message>
        <source>Preview unavailable</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LinkPreviewPlaceholder</name>
    <message>
        <source>Loading link preview</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ManualUpdateCheckSheet</name>
    <message>
        <source>Check for Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Later</source>
        <extracomment>A button: decide about the update another time.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View Update</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NewStackDialog</name>
    <message>
        <source>New Stack</source>
        <translation>مجموعة جديدة</translation>
    </message>
    <message>
        <source>Create</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a name for your stack</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoteActionsMenu</name>
    <message>
        <source>Note actions</source>
        <extracomment>The title a screen reader hears for the menu of a note&apos;s actions.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoteBubble</name>
    <message>
        <source>Photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice note</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>%n reply</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n replies</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Show more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show less</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply</source>
        <extracomment>A button on a note: write a reply to it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>View thread</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Move to stack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Edit</source>
        <extracomment>A button on a note: change its text or attachment.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open photo</source>
        <extracomment>A menu entry on a note with a photo: show the photo in the whole window.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play or pause</source>
        <extracomment>A menu entry on a note with a voice note: play it, or pause it while it plays.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open link</source>
        <extracomment>A menu entry on a note with a link: open the link in the browser.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untick “%1”</source>
        <extracomment>A menu entry on a note with a checklist: untick one of its ticked items.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tick “%1”</source>
        <extracomment>A menu entry on a note with a checklist: tick one of its items.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoteEditorDialog</name>
    <message>
        <source>Edit Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Part %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Previous Part</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Next Part</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Type your note here...</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NoteInput</name>
    <message>
        <source>Add attachment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Record voice note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Write a note…</source>
        <translation>اكتب ملاحظة…</translation>
    </message>
    <message>
        <source>Note</source>
        <extracomment>The name of the field a new note is typed into.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation>إرسال</translation>
    </message>
    <message>
        <source>Edit</source>
        <extracomment>The title a screen reader hears for the composer&apos;s menu of editing actions.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cut</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Paste</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Notes</name>
    <message>
        <source>Notes can be at most %1 characters, so the composer stays quick; this one would have %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Choose a photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unable to pick image.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Microphone permission denied.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No microphone found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to start recording.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>الخط الزمني</translation>
    </message>
    <message>
        <source>Unknown stack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No notes yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No notes in this stack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start capturing your thoughts below</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a note to keep this stack going</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stack renamed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stack deleted. Notes moved to timeline.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The note and any attachments will be permanently removed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Image Attachment</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create New Stack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillery could not open your notes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check that the file and its folder exist and that your account may read and write them, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The notes file is not a Quillery notes database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillery has left it as it is. Put your notes file back in its place, or move this file elsewhere to start with an empty notes database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your notes database is damaged.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillery has stopped writing to it and left it as it is. Keep a copy, then restore your notes from a backup or repair the file with SQLite&apos;s tools.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your notes are in use by another program.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close the other program that has the file open, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This notes database was made by a newer version of Quillery.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillery leaves it as it is. Open it with that newer version, or update Quillery.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your notes database can only be read, and it needs an upgrade.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make the file writable for your account, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillery could not make the folder for your notes.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check that your account may write to your data folder, then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send or remove the attachment in the composer first, then restore this draft.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A note holds one attachment, so %1 was not attached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A note holds one attachment, so %1 were not attached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 is larger than 200 MB and was not attached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 are larger than 200 MB and were not attached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only photos and sounds can be attached, so %1 was not attached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Only photos and sounds can be attached, so %1 were not attached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture on the clipboard is larger than 200 MB, too large to attach.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 could not be attached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The picture on the clipboard could not be attached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done: %1</source>
        <extracomment>How a screen reader hears a ticked item of a checklist.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not done: %1</source>
        <extracomment>How a screen reader hears an item of a checklist not ticked yet.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>NotesList</name>
    <message>
        <source>Notes</source>
        <translation>الملاحظات</translation>
    </message>
</context>
<context>
    <name>NotesPage</name>
    <message>
        <source>Quillery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search (⌘K)</source>
        <extracomment>The search button; the shortcut stays as it is.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick tour</source>
        <translation>جولة سريعة</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Onboarding</name>
    <message>
        <source>Capture thoughts instantly</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Drop in text, links, or quick voice notes the moment inspiration hits.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Organize with stacks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Group conversations by topic, keep projects together, and stay in flow.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settle into your space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Make it yours with cozy themes and fonts that feel just right.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Get Started</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save that the tour is done; it will show again next time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save the setting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick ideas</source>
        <extracomment>The stack a first start makes; the welcome note names it too.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to Quillery! We set up a starter stack called &quot;%1&quot; to help you stay organized.

• Capture a thought below to add it to your timeline.
• Open the menu to explore stacks and move notes around.
</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OnboardingPage</name>
    <message>
        <source>Tour</source>
        <extracomment>The name of the first-start slides as a whole.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ready to make yourself at home.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OriginalNoteHeader</name>
    <message>
        <source>Original Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show more</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show less</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OtherAppsSection</name>
    <message>
        <source>Bring your notes from Evernote, Joplin, Google Keep, Simplenote, Standard Notes, Memos, Telegram&apos;s Saved Messages or a folder of Markdown files, or take them to any other app as Markdown.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import from Another App…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel Import</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export to Markdown…</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PendingDrafts</name>
    <message>
        <source>Photo</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting to be saved: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not saved</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Waiting to be saved…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore draft</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try again</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PlatformConfirmDialog</name>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PrivacySettings</name>
    <message>
        <source>Privacy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show link previews</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Link previews fetch the linked page from the web.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Notes</source>
        <translation type="unfinished">الملاحظات</translation>
    </message>
    <message>
        <source>Show formatting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Draw bold, lists, checklists, code and links as such; off, notes show their text as typed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick note from anywhere</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Command</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>In the background</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep Quillery running when its window is closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quick notes then open at once, and Quillery comes back with its window where you left it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start at login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillery starts without its window when you log in.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Where the desktop offers global shortcuts, Quillery asks it for Ctrl+Alt+N, which its keyboard settings can change. Elsewhere, bind the command %1 to a key: in GNOME under Settings → Keyboard → Custom Shortcuts, in KDE under System Settings → Shortcuts → Add New → Command.</source>
        <extracomment>%1 is the command; the shortcut and the settings&apos; names are GNOME&apos;s and KDE&apos;s own.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Progress</name>
    <message>
        <source>%1 %</source>
        <extracomment>How far an export or import is, in per cent.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>QGuiApplication</name>
    <message>
        <source>QT_LAYOUT_DIRECTION</source>
        <extracomment>&quot;RTL&quot; in a language written from right to left, &quot;LTR&quot; in any other.</extracomment>
        <translation>RTL</translation>
    </message>
</context>
<context>
    <name>QuickNoteWindow</name>
    <message>
        <source>Quick note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>in</source>
        <extracomment>Before the list of where the quick note goes: the timeline or a stack.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stack</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordingIndicator</name>
    <message>
        <source>Recording</source>
        <extracomment>Shown while a voice note is being recorded.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop</source>
        <extracomment>A button: end the voice recording and keep it.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RenameStackDialog</name>
    <message>
        <source>Rename Stack</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter a new name for your stack</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReplayOnboardingDialog</name>
    <message>
        <source>Replay Onboarding</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This will show the intro slides again. Your data is safe.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Replay</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Search</name>
    <message>
        <source>Stack</source>
        <extracomment>The kind of a search hit: a stack of notes (a noun).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Note</source>
        <extracomment>The kind of a search hit: a note (a noun).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply</source>
        <extracomment>The kind of a search hit: a reply to a note (a noun).</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reply to: </source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SearchPage</name>
    <message>
        <source>Search</source>
        <translation>بحث</translation>
    </message>
    <message>
        <source>Search stacks, notes, and replies...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search stacks, notes, and replies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Searching</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search your notes</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Find stacks, notes, and replies</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No results found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Try a different search term</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your notes could not be read. Try again in a moment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Search results</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your notes are still being indexed for search. Results are complete but may take longer to appear.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>Appearance</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import &amp; Export</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save the link preview setting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1 (%2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Successfully imported %1 stacks and %n notes.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Export failed: Exception: Save cancelled.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import from Another App</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 — Import?</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import</source>
        <extracomment>The button that starts the import the dialog describes.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import failed: </source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Exported %n notes to %1.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Export failed: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export failed: Exception: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Import failed: Exception: </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save the formatting setting.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied “%1”.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save the setting.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsPage</name>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
</context>
<context>
    <name>Shortcut</name>
    <message>
        <source>New quick note</source>
        <extracomment>What the desktop&apos;s shortcut settings call the quick note&apos;s key.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Sidebar</name>
    <message>
        <source>STACKS</source>
        <extracomment>The sidebar&apos;s heading over the stacks, in capitals.</extracomment>
        <translation>المجموعات</translation>
    </message>
    <message>
        <source>Timeline</source>
        <translation>الخط الزمني</translation>
    </message>
    <message>
        <source>Stacks</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Stack</source>
        <translation>مجموعة جديدة</translation>
    </message>
</context>
<context>
    <name>SidebarRowActions</name>
    <message>
        <source>Rename</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StackPickerPopover</name>
    <message>
        <source>Move Note To</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StatusIcon</name>
    <message>
        <source>New Note</source>
        <extracomment>An entry of the status icon&apos;s menu: open the quick note.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show Quillery</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Store</name>
    <message>
        <source>%1 cannot be empty.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 can be at most %2 characters.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stack names</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Sync</name>
    <message numerus="yes">
        <source>%n change(s) waiting.</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Sync needs an https address (http only to this computer).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server cannot be reached.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server does not accept this user name and password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This user may not use the database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server has no database of this name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s certificate is not trusted.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server answered with a failure.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync is off.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the password to sync.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Syncing…</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Last synced at %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not synced yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The password is kept for this session only: no password store is running.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the server&apos;s address, as https://… .</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the name of the database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The sync settings could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Syncing… %1 changes received.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Syncing… %1 of %2 sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync stopped: the notes could not be written.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server sent more in one answer than Quillery reads at once.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SyncSettings</name>
    <message>
        <source>Sync</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keep the same notes on several computers through a CouchDB server: notes, stacks, replies, photos and voice notes go to the database named here.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Database</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save and Sync</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync Now</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop Syncing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sync automatically</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Changes go out as they are made, and changes from other computers come in while Quillery is open.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Password, kept in the desktop&apos;s password store</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Theme</name>
    <message>
        <source>Custom user-defined palette</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>High contrast slate and electric teal.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Deep indigo and sunset orange contrast.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Soft lavender with calm neutrals.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lush greens with earthy browns.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not save the appearance setting.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ThemeSettingsLayout</name>
    <message>
        <source>Appearance mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System</source>
        <extracomment>The appearance that follows the desktop&apos;s light or dark setting.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Light</source>
        <extracomment>The light appearance.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dark</source>
        <extracomment>The dark appearance.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Typography</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Thread</name>
    <message numerus="yes">
        <source>%n Reply</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Replies</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
</context>
<context>
    <name>ThreadViewPage</name>
    <message>
        <source>Thread</source>
        <extracomment>The title of the page with a note and its replies.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thread not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This thread may have been deleted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No replies yet</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Be the first to reply!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Timestamp</name>
    <message>
        <source>Yesterday %1</source>
        <extracomment>Under a note written the day before; %1 is the time of day.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TitleBar</name>
    <message>
        <source>Hide sidebar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show sidebar</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Back</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ToastCard</name>
    <message>
        <source>Error</source>
        <extracomment>The kind of a notice, read after its text: it went wrong, it informs, or it is done.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Information</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateCard</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateDialog</name>
    <message>
        <source>Update Required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your version is no longer supported. Please update to continue.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Later</source>
        <extracomment>A button: decide about the update another time.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Download Update</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>Updates</name>
    <message>
        <source>You&apos;re up to date!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Update Available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check Failed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Checking for updates...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You have the latest version of Quillery.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1 is now available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An error occurred.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Failed to check for updates. Please try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdatesCard</name>
    <message>
        <source>Updates</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quillery automatically checks for updates in the background. You can also manually check for updates at any time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UserMessage</name>
    <message>
        <source>Something went wrong.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That change could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This notes database was made by a newer version of Quillery.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The notes database could not be opened.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The notes file is not a Quillery notes database.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The notes database is damaged; Quillery no longer writes to it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The notes database is in use by another program. Try again in a moment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The notes database is read-only, so changes cannot be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The notes database could not complete that action.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The attachment could not be stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The voice note could not be recorded.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The voice note could not be played.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The link&apos;s preview could not be read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The backup could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>That file is not a backup this version of Quillery can read.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This is not available on this system.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disk is full, so the change could not be saved.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>VoiceNotePlayer</name>
    <message>
        <source>Voice note file not found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Pause</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Play</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voice Note</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Playback speed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restart</source>
        <extracomment>A button: play the voice note again from its start.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Position</source>
        <extracomment>The slider for the place in the voice note being played.</extracomment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <extracomment>The voice note&apos;s position: &quot;0:12 of 1:05&quot;.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WindowButtons</name>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom</source>
        <extracomment>The window button that makes the window fill the screen, or brings it back.</extracomment>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
