<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1">
<context>
    <name>packageTest</name>
    <message>
        <source>greeting</source>
        <translation>en greeting</translation>
    </message>
</context>
</TS>
