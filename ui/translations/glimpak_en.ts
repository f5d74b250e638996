<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Artwork</name>
    <message>
        <source>용량(kb)</source>
        <translation>Size (kb)</translation>
    </message>
    <message>
        <source>이미지타입</source>
        <translation>Image type</translation>
    </message>
</context>
<context>
    <name>ChunkSizeCheck</name>
    <message>
        <source>용량(kb)은 1 이상이어야 합니다.
The chunk size must be at least 1 kilobyte.</source>
        <translation>The chunk size must be at least 1 kilobyte.</translation>
    </message>
</context>
<context>
    <name>EngineTexts</name>
    <message>
        <source>믹싱될 파일을 선택해 주십시오</source>
        <translation>Please choose the files to mix.</translation>
    </message>
    <message>
        <source> 주의</source>
        <translation> Caution</translation>
    </message>
    <message>
        <source>이미 파일이 존재합니다.
%1을/를 
덮어씌우시겠습니까?</source>
        <translation>The file %1 already exists. Replace it?</translation>
    </message>
</context>
<context>
    <name>LeftoverChunks</name>
    <message numerus="yes">
        <source>출력 폴더에 이전 실행의 파일이 남아 있습니다.
%1 (%n개)
지우시겠습니까?</source>
        <translation>
            <numerusform>The output folder still holds %1 (%n file) from an earlier, longer run. Remove it?</numerusform>
            <numerusform>The output folder still holds %1 (%n files) from an earlier, longer run. Remove them?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>TProgress_Form</name>
    <message>
        <source>진행 상태</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>취    소</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>전체 진행 상태: overall progress, all files</source>
        <translation>Overall progress, all files</translation>
    </message>
    <message>
        <source>취소: cancel after the file in hand</source>
        <translation>Cancel after the file in hand</translation>
    </message>
    <message>
        <source>취소 (Cancel)</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>전체 진행 상태 (Overall progress)</source>
        <translation>Overall progress</translation>
    </message>
    <message>
        <source>취소 중: 이 파일 다음에 멈춥니다 (cancelling)</source>
        <translation>Cancelling: stops after this file</translation>
    </message>
    <message>
        <source>전체 진행 상태(전체 파일)</source>
        <translation>Overall progress (all files)</translation>
    </message>
</context>
<context>
    <name>TRowListModel</name>
    <message>
        <source>이 름</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>크 기</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>날 짜</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>폴 더</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>이름: name</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>크기: size in kilobytes</source>
        <translation>Size in kilobytes</translation>
    </message>
    <message>
        <source>날짜: last opened (the access time)</source>
        <translation>Last opened (the access time)</translation>
    </message>
    <message>
        <source>폴더: folder</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>경고 (warning): </source>
        <translation>Warning: </translation>
    </message>
    <message>
        <source>&apos;img%1&apos;은/는 자바 식별자가 아니어서 MixImageText.txt의 선언이 컴파일되지 않습니다 (not a Java identifier: its declaration in MixImageText.txt will not compile)</source>
        <translation>&apos;img%1&apos; is not a Java identifier: its declaration in MixImageText.txt will not compile</translation>
    </message>
    <message>
        <source>&apos;%1&apos;도 같은 변수 &apos;img%2&apos;을/를 선언하므로 MixImageText.txt가 컴파일되지 않습니다 (it declares the same variable too: MixImageText.txt will not compile)</source>
        <translation>&apos;%1&apos; declares the same variable &apos;img%2&apos; too: MixImageText.txt will not compile</translation>
    </message>
    <message>
        <source> (이름 속의 보이지 않는 문자는 컴파일할 때 무시됩니다: the invisible characters in a name are dropped when it compiles)</source>
        <translation> (the invisible characters in a name are dropped when it compiles)</translation>
    </message>
</context>
<context>
    <name>TVantrel_Form</name>
    <message>
        <source>출력 폴더
Output</source>
        <translation>Output
folder</translation>
    </message>
    <message>
        <source>추가 (Add): Enter, Insert</source>
        <translation>Add: Enter, Insert</translation>
    </message>
    <message>
        <source>모두 추가 (Add All): Ctrl+A, Enter</source>
        <translation>Add All: Ctrl+A, Enter</translation>
    </message>
    <message>
        <source>제거 (Remove): Delete</source>
        <translation>Remove: Delete</translation>
    </message>
    <message>
        <source>모두 제거 (Remove All): Ctrl+A, Delete</source>
        <translation>Remove All: Ctrl+A, Delete</translation>
    </message>
    <message>
        <source>믹싱 시작 (Start mixing): Ctrl+Enter</source>
        <translation>Start mixing: Ctrl+Enter</translation>
    </message>
    <message>
        <source>용량(kb): chunk size in kilobytes, at least 1</source>
        <translation>Chunk size in kilobytes, at least 1</translation>
    </message>
    <message>
        <source>이미지타입: image type</source>
        <translation>Image type</translation>
    </message>
    <message>
        <source>출력 폴더: output folder, where the chunks and MixImageText.txt go</source>
        <translation>Output folder, where the chunks and MixImageText.txt go</translation>
    </message>
    <message>
        <source>믹싱 (Mixing)</source>
        <translation>Mixing</translation>
    </message>
    <message>
        <source>추가 (Add)</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>모두 추가 (Add All)</source>
        <translation>Add All</translation>
    </message>
    <message>
        <source>제거 (Remove)</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>모두 제거 (Remove All)</source>
        <translation>Remove All</translation>
    </message>
    <message>
        <source>원본 드라이브 (Source drive)</source>
        <translation>Source drive</translation>
    </message>
    <message>
        <source>용량(kb) (Chunk size in kilobytes)</source>
        <translation>Chunk size in kilobytes</translation>
    </message>
    <message>
        <source>이미지타입 (Image type)</source>
        <translation>Image type</translation>
    </message>
    <message>
        <source>원본 폴더 (Source folder)</source>
        <translation>Source folder</translation>
    </message>
    <message>
        <source>원본 파일 (Source files)</source>
        <translation>Source files</translation>
    </message>
    <message>
        <source>믹싱할 파일 (Files to mix)</source>
        <translation>Files to mix</translation>
    </message>
    <message>
        <source>출력 폴더 (Output folder)</source>
        <translation>Output folder</translation>
    </message>
    <message>
        <source>출력 드라이브 (Output drive)</source>
        <translation>Output drive</translation>
    </message>
    <message>
        <source>폴더가 없습니다 (the folder is gone): </source>
        <translation>The folder is gone: </translation>
    </message>
    <message>
        <source>폴더가 응답하지 않습니다 (the folder does not answer): </source>
        <translation>The folder does not answer: </translation>
    </message>
    <message>
        <source>이 폴더에는 .%1 파일이 없고 .%2 파일이 %3개 있습니다: 이미지타입에서 %2를 고르십시오 (no .%1 files here, but %3 .%2 %4: choose %2 as the image type)</source>
        <translation>No .%1 files here, but %3 .%2 %4: choose %2 as the image type</translation>
    </message>
</context>
<context>
    <name>TWindowRunHost</name>
    <message>
        <source>믹싱이 모두 끝났습니다!</source>
        <translation>Mixing is all done!</translation>
    </message>
    <message>
        <source>확인</source>
        <translation>Done</translation>
    </message>
</context>
</TS>
