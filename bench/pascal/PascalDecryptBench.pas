program PascalDecryptBench;

{ The Pascal side of PascalBench: decrypts one cipher text with the shipped
  units each time a line "run" comes in on standard input, and answers with
  the process CPU time the call took, in nanoseconds, and the length of the
  result. Arguments: des|aes, the file of the hexadecimal cipher text, the
  key as hexadecimal digits. Built with fpc -O3. }

uses
  SysUtils, Classes, Linux, UnixType, DES, AES;

function CpuNanoseconds: Int64;
var
  Now: TTimeSpec;
begin
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, @Now);
  Result := Int64(Now.tv_sec) * 1000000000 + Now.tv_nsec;
end;

function ReadWholeFile(const Name: AnsiString): AnsiString;
var
  Stream: TFileStream;
begin
  Stream := TFileStream.Create(Name, fmOpenRead);
  try
    SetLength(Result, Stream.Size);
    if Length(Result) > 0 then
      Stream.ReadBuffer(Result[1], Length(Result));
  finally
    Stream.Free;
  end;
end;

function FromHex(const Hex: AnsiString): AnsiString;
var
  I: Integer;
begin
  SetLength(Result, Length(Hex) div 2);
  for I := 1 to Length(Result) do
    Result[I] := AnsiChar(StrToInt('$' + Copy(Hex, 2 * I - 1, 2)));
end;

var
  Method, Cipher, Key, Plain: AnsiString;
  Command: AnsiString;
  Start: Int64;
begin
  Method := ParamStr(1);
  Cipher := ReadWholeFile(ParamStr(2));
  Key := FromHex(ParamStr(3));
  while not Eof(Input) do
  begin
    Readln(Command);
    if Command <> 'run' then
      Break;
    Start := CpuNanoseconds;
    if Method = 'des' then
      Plain := DES.DecryptStrHex(Cipher, Key)
    else
      Plain := AES.DecryptString(Cipher, Key);
    Writeln(CpuNanoseconds - Start, ' ', Length(Plain));
    Flush(Output);
  end;
end.
