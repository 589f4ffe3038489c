unit LsStrEncrypt;

{ The light-weight string cipher of the LsIDETools encryption tool: a
  key-stream step with cipher-text feedback over a 16-bit state, then a
  6-bit text encoding over the Base64 alphabet (least significant bits
  first, no padding, no line breaks), so the cipher text can stand in a
  string literal.

    Encrypt(Text, Key) = EncodeText(EncryptBytes(Text, Key))
    Decrypt(Cipher, Key) = DecryptBytes(DecodeText(Cipher), Key)

  Pure functions; none fails. Delphi 7 or later; Free Pascal -Mdelphi. }

{$Q-,R-}

interface

const
  { The key-stream update S := (S + C) * KeyMultiplier + KeyAddend, modulo
    65536, of both directions. }
  KeyMultiplier = 52845;
  KeyAddend = 22719;

function Encrypt(const Text: AnsiString; Key: Word): AnsiString;
function Decrypt(const Cipher: AnsiString; Key: Word): AnsiString;
function EncryptBytes(const Bytes: AnsiString; Key: Word): AnsiString;
function DecryptBytes(const Bytes: AnsiString; Key: Word): AnsiString;
function EncodeText(const Bytes: AnsiString): AnsiString;
function DecodeText(const Text: AnsiString): AnsiString;

implementation

const
  Alphabet: AnsiString = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';

var
  { Every byte's value for decoding: the alphabet's characters their place,
    every other byte 0. }
  Values: array[AnsiChar] of Byte;

procedure MakeValues;
var
  V: Integer;
begin
  FillChar(Values, SizeOf(Values), 0);
  for V := 0 to 63 do
    Values[Alphabet[V + 1]] := Byte(V);
end;

{ The key-stream step of both directions: each byte XOR the state's high
  byte, the state advanced with the cipher byte, which is the output when
  encrypting and the input when decrypting. }
function KeyStream(const Bytes: AnsiString; Key: Word; Decrypting: Boolean): AnsiString;
var
  I: Integer;
  S: Word;
  Output: Byte;
begin
  SetLength(Result, Length(Bytes));
  S := Key;
  for I := 1 to Length(Bytes) do
  begin
    Output := Byte(Ord(Bytes[I]) xor (S shr 8));
    Result[I] := AnsiChar(Output);
    if Decrypting then
      Output := Ord(Bytes[I]);
    S := Word((Cardinal(S) + Output) * KeyMultiplier + KeyAddend);
  end;
end;

function EncryptBytes(const Bytes: AnsiString; Key: Word): AnsiString;
begin
  Result := KeyStream(Bytes, Key, False);
end;

function DecryptBytes(const Bytes: AnsiString; Key: Word): AnsiString;
begin
  Result := KeyStream(Bytes, Key, True);
end;

function EncodeText(const Bytes: AnsiString): AnsiString;
var
  N, I, Group, K, Out: Integer;
  X: Cardinal;
begin
  N := Length(Bytes);
  if N mod 3 = 0 then
    SetLength(Result, N div 3 * 4)
  else
    SetLength(Result, N div 3 * 4 + N mod 3 + 1);
  Out := 0;
  I := 1;
  while I <= N do
  begin
    Group := N - I + 1;
    if Group > 3 then
      Group := 3;
    X := 0;
    for K := Group - 1 downto 0 do
      X := (X shl 8) or Ord(Bytes[I + K]);
    for K := 0 to Group do
    begin
      Inc(Out);
      Result[Out] := Alphabet[(X shr (6 * K)) and $3F + 1];
    end;
    Inc(I, 3);
  end;
end;

function DecodeText(const Text: AnsiString): AnsiString;
var
  N, I, Group, K, Out: Integer;
  X: Cardinal;
begin
  N := Length(Text);
  if N mod 4 = 0 then
    SetLength(Result, N div 4 * 3)
  else
    SetLength(Result, N div 4 * 3 + N mod 4 - 1);
  Out := 0;
  I := 1;
  while I <= N do
  begin
    Group := N - I + 1;
    if Group > 4 then
      Group := 4;
    X := 0;
    for K := Group - 1 downto 0 do
      X := (X shl 6) or Values[Text[I + K]];
    for K := 0 to Group - 2 do
    begin
      Inc(Out);
      Result[Out] := AnsiChar(Byte(X shr (8 * K)));
    end;
    Inc(I, 4);
  end;
end;

function Encrypt(const Text: AnsiString; Key: Word): AnsiString;
begin
  Result := EncodeText(EncryptBytes(Text, Key));
end;

function Decrypt(const Cipher: AnsiString; Key: Word): AnsiString;
begin
  Result := DecryptBytes(DecodeText(Cipher), Key);
end;

initialization
  MakeValues;
end.
