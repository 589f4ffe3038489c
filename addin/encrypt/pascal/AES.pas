unit AES;

{ A text encrypted with AES (unit ElAES) in ECB mode under a key text,
  written as upper-case hexadecimal digits, and back. The format of the
  LsIDETools encryption tool, so the lines it writes run here.

  Cipher data, the bytes behind the hexadecimal text:
    offset 0, 8 bytes: the plain text's length, a signed 64-bit integer,
                       least significant byte first;
    offset 8:          the cipher blocks of the plain text cut into 16-byte
                       blocks, the last one filled up with #0 (an empty
                       text has no block, a multiple of 16 no extra one).
  AES key: KeyBits kb128, kb192, kb256 select 16, 24, 32 bytes: the key
  text's first bytes over zero bytes (shorter: zero-filled, longer: cut).

  Errors: EConvertError '''0x..'' is not a valid integer value' (a pair of
  the hexadecimal text that is not hexadecimal digits), EReadError 'Stream
  read error' (fewer than 8 bytes), EAESError 'Invalid buffer size for
  decryption' (the bytes after the prefix are not whole blocks).
  Delphi 7 or later; Free Pascal -Mdelphi. }

{$Q-,R-}

interface

uses
  SysUtils, Classes, ElAES;

type
  TKeyBit = (kb128, kb192, kb256);

function EncryptString(const Value, Key: AnsiString; KeyBits: TKeyBit = kb128): AnsiString;
function DecryptString(const Value, Key: AnsiString; KeyBits: TKeyBit = kb128): AnsiString;

{ Two upper-case hexadecimal digits per byte, high digit first. }
function StrToHex(const Value: AnsiString): AnsiString;
{ Pairs of hexadecimal digits of either case to bytes; the last single
  digit of a text of odd length is one byte of its own value. }
function HexToStr(const Value: AnsiString): AnsiString;

implementation

const
  PrefixSize = 8;
  HexDigits: AnsiString = '0123456789ABCDEF';
  KeySizes: array[TKeyBit] of Integer = (16, 24, 32);

var
  { The value of every hexadecimal digit of either case; -1 for any other
    character. }
  DigitValues: array[AnsiChar] of Integer;

procedure MakeDigitValues;
var
  C: AnsiChar;
begin
  for C := Low(AnsiChar) to High(AnsiChar) do
    case C of
      '0'..'9': DigitValues[C] := Ord(C) - Ord('0');
      'A'..'F': DigitValues[C] := Ord(C) - Ord('A') + 10;
      'a'..'f': DigitValues[C] := Ord(C) - Ord('a') + 10;
    else
      DigitValues[C] := -1;
    end;
end;

procedure PrepareKey(const Key: AnsiString; KeyBits: TKeyBit; Decrypt: Boolean;
  var ExpandedKey: TAESExpandedKey);
var
  Raw: array[0..31] of Byte;
  Count: Integer;
begin
  FillChar(Raw, SizeOf(Raw), 0);
  Count := Length(Key);
  if Count > KeySizes[KeyBits] then
    Count := KeySizes[KeyBits];
  if Count > 0 then
    Move(Key[1], Raw, Count);
  if Decrypt then
    ExpandAESKeyForDecryption(Raw, KeySizes[KeyBits], ExpandedKey)
  else
    ExpandAESKeyForEncryption(Raw, KeySizes[KeyBits], ExpandedKey);
end;

function EncryptString(const Value, Key: AnsiString; KeyBits: TKeyBit): AnsiString;
var
  ExpandedKey: TAESExpandedKey;
  Data: AnsiString;
  Length64: Int64;
  N, Whole, I: Integer;
begin
  PrepareKey(Key, KeyBits, False, ExpandedKey);
  N := Length(Value);
  SetLength(Data, PrefixSize + (N + AESBlockSize - 1) div AESBlockSize * AESBlockSize);
  FillChar(Data[1], Length(Data), 0);
  Length64 := N;
  for I := 0 to PrefixSize - 1 do
    Data[I + 1] := AnsiChar(Byte(Length64 shr (8 * I)));
  if N > 0 then
    Move(Value[1], Data[PrefixSize + 1], N);
  Whole := Length(Data) - PrefixSize;
  EncryptAESECB(ExpandedKey, Data[PrefixSize + 1], Data[PrefixSize + 1], Whole);
  Result := StrToHex(Data);
end;

function DecryptString(const Value, Key: AnsiString; KeyBits: TKeyBit): AnsiString;
var
  ExpandedKey: TAESExpandedKey;
  Data, Body: AnsiString;
  Stored: Int64;
  I, Keep: Integer;
begin
  Data := HexToStr(Value);
  if Length(Data) < PrefixSize then
    raise EReadError.Create('Stream read error');
  Stored := 0;
  for I := PrefixSize downto 1 do
    Stored := (Stored shl 8) or Ord(Data[I]);
  Body := Copy(Data, PrefixSize + 1, Length(Data) - PrefixSize);
  PrepareKey(Key, KeyBits, True, ExpandedKey);
  if Body = '' then
  begin
    Result := '';
    Exit;
  end;
  DecryptAESECB(ExpandedKey, Body[1], Body[1], Length(Body));
  if Stored <= 0 then
    Keep := 0
  else if Stored < Length(Body) then
    Keep := Integer(Stored)
  else
    Keep := Length(Body);
  Result := Copy(Body, 1, Keep);
end;

{ Strings are written through a PAnsiChar: an indexed write to a string
  checks on every character that no other reference shares it. }
function StrToHex(const Value: AnsiString): AnsiString;
var
  Target: PAnsiChar;
  I: Integer;
begin
  SetLength(Result, 2 * Length(Value));
  Target := PAnsiChar(Result);
  for I := 1 to Length(Value) do
  begin
    Target[0] := HexDigits[Ord(Value[I]) shr 4 + 1];
    Target[1] := HexDigits[Ord(Value[I]) and $0F + 1];
    Inc(Target, 2);
  end;
end;

procedure NotAnInteger(const Taken: AnsiString);
begin
  raise EConvertError.CreateFmt('''%s'' is not a valid integer value', ['0x' + Taken]);
end;

function HexToStr(const Value: AnsiString): AnsiString;
var
  Source, Target: PAnsiChar;
  I, High, Low: Integer;
begin
  SetLength(Result, (Length(Value) + 1) div 2);
  Source := PAnsiChar(Value);
  Target := PAnsiChar(Result);
  for I := 0 to Length(Value) div 2 - 1 do
  begin
    High := DigitValues[Source[2 * I]];
    Low := DigitValues[Source[2 * I + 1]];
    if (High < 0) or (Low < 0) then
      NotAnInteger(Copy(Value, 2 * I + 1, 2));
    Target[I] := AnsiChar(High shl 4 or Low);
  end;
  if Odd(Length(Value)) then
  begin
    Low := DigitValues[Value[Length(Value)]];
    if Low < 0 then
      NotAnInteger(Value[Length(Value)]);
    Target[Length(Result) - 1] := AnsiChar(Low);
  end;
end;

initialization
  MakeDigitValues;
end.
