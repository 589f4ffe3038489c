unit EncdDecd;

{ Base64 with the RFC 4648 alphabet and '=' padding, in MIME lines: CR LF
  after every 76th character written, also when it is the last one. The
  format of the LsIDETools encryption tool, so the lines it writes run here.

  Decoding keeps only 'A'..'Z', 'a'..'z', '0'..'9', '+', '/' and '=' and
  skips every other character wherever it stands; the kept characters are
  taken four at a time, one group after the other (text after a padded
  group goes on decoding). A group gives as many bytes as the number of its
  characters before its first '=' (or before its end), less one. Neither
  function fails. Delphi 7 or later; Free Pascal -Mdelphi. }

{$Q-,R-}

interface

function EncodeString(const Input: AnsiString): AnsiString;
function DecodeString(const Input: AnsiString): AnsiString;

implementation

const
  Alphabet: AnsiString = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/';
  LineChars = 76;
  Pad = 64;
  Skip = 255;

var
  { Every byte's class for decoding: its value for the 64 characters of
    the alphabet, Pad for '=', Skip for everything else. }
  CharClasses: array[AnsiChar] of Byte;

procedure MakeClasses;
var
  C: AnsiChar;
  V: Integer;
begin
  for C := Low(AnsiChar) to High(AnsiChar) do
    CharClasses[C] := Skip;
  CharClasses['='] := Pad;
  for V := 0 to 63 do
    CharClasses[Alphabet[V + 1]] := Byte(V);
end;

function EncodeString(const Input: AnsiString): AnsiString;
var
  N, Chars, At, Out, Line, Rest: Integer;
  Group: Cardinal;

  procedure Put(C: AnsiChar);
  begin
    Inc(Out);
    Result[Out] := C;
    Inc(Line);
    if Line = LineChars then
    begin
      Result[Out + 1] := #13;
      Result[Out + 2] := #10;
      Inc(Out, 2);
      Line := 0;
    end;
  end;

begin
  N := Length(Input);
  Chars := (N + 2) div 3 * 4;
  SetLength(Result, Chars + 2 * (Chars div LineChars));
  Out := 0;
  Line := 0;
  At := 1;
  while At <= N do
  begin
    Rest := N - At + 1;
    Group := Cardinal(Ord(Input[At])) shl 16;
    if Rest > 1 then
      Group := Group or (Cardinal(Ord(Input[At + 1])) shl 8);
    if Rest > 2 then
      Group := Group or Cardinal(Ord(Input[At + 2]));
    Put(Alphabet[Group shr 18 + 1]);
    Put(Alphabet[(Group shr 12) and $3F + 1]);
    if Rest > 1 then
      Put(Alphabet[(Group shr 6) and $3F + 1])
    else
      Put('=');
    if Rest > 2 then
      Put(Alphabet[Group and $3F + 1])
    else
      Put('=');
    Inc(At, 3);
  end;
end;

function DecodeString(const Input: AnsiString): AnsiString;
var
  I, Count, Data, Out: Integer;
  Group: Cardinal;
  Padded: Boolean;
  Value: Byte;

  { A group of Count kept characters, Data of them before the first '=':
    Data - 1 bytes. }
  procedure Flush;
  var
    K: Integer;
  begin
    Group := Group shl (6 * (4 - Data));
    for K := 1 to Data - 1 do
    begin
      Inc(Out);
      Result[Out] := AnsiChar(Byte(Group shr (24 - 8 * K)));
    end;
    Count := 0;
    Data := 0;
    Group := 0;
    Padded := False;
  end;

begin
  SetLength(Result, Length(Input) div 4 * 3 + 2);
  Out := 0;
  Count := 0;
  Data := 0;
  Group := 0;
  Padded := False;
  for I := 1 to Length(Input) do
  begin
    Value := CharClasses[Input[I]];
    if Value = Skip then
      Continue;
    Inc(Count);
    if Value = Pad then
      Padded := True
    else if not Padded then
    begin
      Group := (Group shl 6) or Value;
      Inc(Data);
    end;
    if Count = 4 then
      Flush;
  end;
  if Count > 0 then
    Flush;
  SetLength(Result, Out);
end;

initialization
  MakeClasses;
end.
