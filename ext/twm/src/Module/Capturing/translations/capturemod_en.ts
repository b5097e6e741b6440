<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CaptureControllerWrapper</name>
    <message>
        <source>Long message about camera disconnected</source>
        <translation>The web camera was disconnected. You can continue recording without the camera or stop the recording.</translation>
    </message>
    <message>
        <source>Comrade through %1 you schedule recording if you will be in this moment, something to write, it will not start.</source>
        <translation>A recording is scheduled at %1. If you are still recording at that moment, it will not start.</translation>
    </message>
</context>
</TS>
