unit DES;

{ A text encrypted with DES (FIPS PUB 46-3) in ECB mode under a key text,
  as cipher bytes or upper-case hexadecimal digits, and back. The formats
  of the LsIDETools encryption tool, so the lines it writes run here.

  DES key: the key text's first 8 bytes, zero bytes appended to a shorter
  one; the lowest bit of each key byte takes no part. Encryption appends
  zero bytes to the text up to a multiple of 8 (an empty text stays empty)
  and refuses a text whose last byte is #0; decryption takes the whole
  8-byte blocks and removes every #0 from the end.

  Errors (class Exception): 'Error: the last AnsiChar is NULL AnsiChar.'
  (EncryptStr, EncryptStrHex), 'Error: not a Hex Ansistring' (HexToInt,
  DecryptStrHex).

  Each call builds its key schedule in a local variable, so the functions
  may be called from any thread. Delphi 7 or later; Free Pascal -Mdelphi. }

{$Q-,R-}

interface

uses
  SysUtils;

function EncryptStr(const Str, Key: AnsiString): AnsiString;
function DecryptStr(const Str, Key: AnsiString): AnsiString;
function EncryptStrHex(const Str, Key: AnsiString): AnsiString;
function DecryptStrHex(const StrHex, Key: AnsiString): AnsiString;
{ Digits of either case, most significant first; past 8 digits the value
  wraps modulo 2^32. }
function HexToInt(const Hex: AnsiString): Integer;

implementation

type
  { The 16 round subkeys in round order, each as two words of four 6-bit
    groups: S-box inputs 1, 3, 5, 7 and 2, 4, 6, 8. }
  TSubKeys = array[0..31] of Cardinal;
  TDESBlock = array[0..7] of Byte;
  TKeyBits56 = array[0..55] of Byte;

const
  BlockSize = 8;
  HexDigits: AnsiString = '0123456789ABCDEF';

  SBoxes: array[0..7, 0..3, 0..15] of Byte = (
    ((14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7),
     (0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8),
     (4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0),
     (15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13)),
    ((15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10),
     (3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5),
     (0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15),
     (13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9)),
    ((10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8),
     (13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1),
     (13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7),
     (1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12)),
    ((7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15),
     (13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9),
     (10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4),
     (3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14)),
    ((2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9),
     (14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6),
     (4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14),
     (11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3)),
    ((12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11),
     (10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8),
     (9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6),
     (4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13)),
    ((4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1),
     (13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6),
     (1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2),
     (6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12)),
    ((13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7),
     (1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2),
     (7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8),
     (2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11)));

  { Permutation P. Bit numbers count from 1 at the most significant bit. }
  P: array[0..31] of Byte = (
    16, 7, 20, 21, 29, 12, 28, 17, 1, 15, 23, 26, 5, 18, 31, 10,
    2, 8, 24, 14, 32, 27, 3, 9, 19, 13, 30, 6, 22, 11, 4, 25);

  { Permuted choice 1: the 64 key bits to C0 and D0, 28 bits each. }
  PC1: array[0..55] of Byte = (
    57, 49, 41, 33, 25, 17, 9, 1, 58, 50, 42, 34, 26, 18,
    10, 2, 59, 51, 43, 35, 27, 19, 11, 3, 60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7, 62, 54, 46, 38, 30, 22,
    14, 6, 61, 53, 45, 37, 29, 21, 13, 5, 28, 20, 12, 4);

  { Permuted choice 2: C and D to the 48-bit round subkey. }
  PC2: array[0..47] of Byte = (
    14, 17, 11, 24, 1, 5, 3, 28, 15, 6, 21, 10, 23, 19, 12, 4,
    26, 8, 16, 7, 27, 20, 13, 2, 41, 52, 31, 37, 47, 55, 30, 40,
    51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32);

  { Left shifts of C and D before each round. }
  Shifts: array[0..15] of Byte = (1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1);

var
  { The value of every hexadecimal digit of either case; -1 for any other
    character. }
  DigitValues: array[AnsiChar] of Integer;

  { S-box j looked up by its 6-bit input, its output passed through P, as a
    32-bit half block rotated left by one bit: the initial permutation below
    leaves the halves rotated so, and the expansion E becomes two rotations.
    Built once, at start. }
  SP: array[0..7, 0..63] of Cardinal;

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

procedure MakeSPTables;
var
  J, V, Row, Col, I: Integer;
  S, Permuted: Cardinal;
begin
  for J := 0 to 7 do
    for V := 0 to 63 do
    begin
      Row := ((V shr 4) and 2) or (V and 1);
      Col := (V shr 1) and $0F;
      S := Cardinal(SBoxes[J, Row, Col]) shl (28 - 4 * J);
      Permuted := 0;
      for I := 0 to 31 do
        Permuted := Permuted or (((S shr (32 - P[I])) and Cardinal(1)) shl (31 - I));
      SP[J, V] := (Permuted shl 1) or (Permuted shr 31);
    end;
end;

procedure MakeSubKeys(const Key: TDESBlock; var SubKeys: TSubKeys);
var
  KeyBits: array[1..64] of Byte;
  CD, Joined: TKeyBits56;
  Round, I, Group, Shift: Integer;
  Value, OddGroups, EvenGroups: Cardinal;
begin
  for I := 1 to 64 do
    KeyBits[I] := Byte((Key[(I - 1) div 8] shr (7 - (I - 1) mod 8)) and 1);
  for I := 0 to 55 do
    CD[I] := KeyBits[PC1[I]];
  for Round := 0 to 15 do
  begin
    Shift := Shifts[Round];
    for I := 0 to 27 do
    begin
      Joined[I] := CD[(I + Shift) mod 28];
      Joined[28 + I] := CD[28 + (I + Shift) mod 28];
    end;
    CD := Joined;
    OddGroups := 0;
    EvenGroups := 0;
    for Group := 0 to 7 do
    begin
      Value := 0;
      for I := 0 to 5 do
        Value := (Value shl 1) or CD[PC2[6 * Group + I] - 1];
      if Group mod 2 = 0 then
        OddGroups := OddGroups or (Value shl (24 - 8 * (Group div 2)))
      else
        EvenGroups := EvenGroups or (Value shl (24 - 8 * (Group div 2)));
    end;
    SubKeys[2 * Round] := OddGroups;
    SubKeys[2 * Round + 1] := EvenGroups;
  end;
end;

{ One block: the subkeys 1 to 16 to encrypt, 16 to 1 to decrypt. The
  initial and final permutations are networks of bit-group swaps. }
procedure CryptBlock(const SubKeys: TSubKeys; Decrypt: Boolean; const InBlock;
  var OutBlock);
var
  L, R, T, A, B: Cardinal;
  Round, K: Integer;
begin
  L := (Cardinal(TDESBlock(InBlock)[0]) shl 24) or (Cardinal(TDESBlock(InBlock)[1]) shl 16) or
    (Cardinal(TDESBlock(InBlock)[2]) shl 8) or Cardinal(TDESBlock(InBlock)[3]);
  R := (Cardinal(TDESBlock(InBlock)[4]) shl 24) or (Cardinal(TDESBlock(InBlock)[5]) shl 16) or
    (Cardinal(TDESBlock(InBlock)[6]) shl 8) or Cardinal(TDESBlock(InBlock)[7]);

  T := ((L shr 4) xor R) and $0F0F0F0F; R := R xor T; L := L xor (T shl 4);
  T := ((L shr 16) xor R) and $0000FFFF; R := R xor T; L := L xor (T shl 16);
  T := ((R shr 2) xor L) and $33333333; L := L xor T; R := R xor (T shl 2);
  T := ((R shr 8) xor L) and $00FF00FF; L := L xor T; R := R xor (T shl 8);
  R := (R shl 1) or (R shr 31);
  T := (L xor R) and $AAAAAAAA; R := R xor T; L := L xor T;
  L := (L shl 1) or (L shr 31);

  { Each round: L, R := R, L xor f(R, subkey), where the expansion E of the
    rotated half R is R rotated right by 4 for the S-boxes 1, 3, 5, 7 and R
    itself for 2, 4, 6, 8. }
  for Round := 0 to 15 do
  begin
    if Decrypt then
      K := 2 * (15 - Round)
    else
      K := 2 * Round;
    A := ((R shr 4) or (R shl 28)) xor SubKeys[K];
    B := R xor SubKeys[K + 1];
    T := L xor SP[0, (A shr 24) and $3F] xor SP[2, (A shr 16) and $3F] xor
      SP[4, (A shr 8) and $3F] xor SP[6, A and $3F] xor
      SP[1, (B shr 24) and $3F] xor SP[3, (B shr 16) and $3F] xor
      SP[5, (B shr 8) and $3F] xor SP[7, B and $3F];
    L := R;
    R := T;
  end;

  { The pre-output block is (R16, L16). }
  R := (R shr 1) or (R shl 31);
  T := (R xor L) and $AAAAAAAA; R := R xor T; L := L xor T;
  L := (L shr 1) or (L shl 31);
  T := ((L shr 8) xor R) and $00FF00FF; R := R xor T; L := L xor (T shl 8);
  T := ((L shr 2) xor R) and $33333333; R := R xor T; L := L xor (T shl 2);
  T := ((R shr 16) xor L) and $0000FFFF; L := L xor T; R := R xor (T shl 16);
  T := ((R shr 4) xor L) and $0F0F0F0F; L := L xor T; R := R xor (T shl 4);

  TDESBlock(OutBlock)[0] := Byte(R shr 24);
  TDESBlock(OutBlock)[1] := Byte(R shr 16);
  TDESBlock(OutBlock)[2] := Byte(R shr 8);
  TDESBlock(OutBlock)[3] := Byte(R);
  TDESBlock(OutBlock)[4] := Byte(L shr 24);
  TDESBlock(OutBlock)[5] := Byte(L shr 16);
  TDESBlock(OutBlock)[6] := Byte(L shr 8);
  TDESBlock(OutBlock)[7] := Byte(L);
end;

procedure PrepareKey(const Key: AnsiString; var SubKeys: TSubKeys);
var
  Raw: TDESBlock;
  Count: Integer;
begin
  FillChar(Raw, SizeOf(Raw), 0);
  Count := Length(Key);
  if Count > BlockSize then
    Count := BlockSize;
  if Count > 0 then
    Move(Key[1], Raw, Count);
  MakeSubKeys(Raw, SubKeys);
end;

procedure NotHex;
begin
  raise Exception.Create('Error: not a Hex Ansistring');
end;

function EncryptStr(const Str, Key: AnsiString): AnsiString;
var
  SubKeys: TSubKeys;
  Last: TDESBlock;
  Target: PAnsiChar;
  N, Whole, I: Integer;
begin
  N := Length(Str);
  if (N > 0) and (Str[N] = #0) then
    raise Exception.Create('Error: the last AnsiChar is NULL AnsiChar.');
  PrepareKey(Key, SubKeys);
  Whole := N div BlockSize;
  SetLength(Result, (N + BlockSize - 1) div BlockSize * BlockSize);
  Target := PAnsiChar(Result);
  for I := 0 to Whole - 1 do
    CryptBlock(SubKeys, False, Str[I * BlockSize + 1], Target[I * BlockSize]);
  if N mod BlockSize <> 0 then
  begin
    FillChar(Last, SizeOf(Last), 0);
    Move(Str[Whole * BlockSize + 1], Last, N mod BlockSize);
    CryptBlock(SubKeys, False, Last, Target[Whole * BlockSize]);
  end;
end;

function DecryptStr(const Str, Key: AnsiString): AnsiString;
var
  SubKeys: TSubKeys;
  Target: PAnsiChar;
  Blocks, I, N: Integer;
begin
  PrepareKey(Key, SubKeys);
  Blocks := Length(Str) div BlockSize;
  SetLength(Result, Blocks * BlockSize);
  Target := PAnsiChar(Result);
  for I := 0 to Blocks - 1 do
    CryptBlock(SubKeys, True, Str[I * BlockSize + 1], Target[I * BlockSize]);
  N := Length(Result);
  while (N > 0) and (Result[N] = #0) do
    Dec(N);
  SetLength(Result, N);
end;

{ Strings are written through a PAnsiChar: an indexed write to a string
  checks on every character that no other reference shares it. }
function EncryptStrHex(const Str, Key: AnsiString): AnsiString;
var
  Cipher: AnsiString;
  Target: PAnsiChar;
  I: Integer;
begin
  Cipher := EncryptStr(Str, Key);
  SetLength(Result, 2 * Length(Cipher));
  Target := PAnsiChar(Result);
  for I := 1 to Length(Cipher) do
  begin
    Target[0] := HexDigits[Ord(Cipher[I]) shr 4 + 1];
    Target[1] := HexDigits[Ord(Cipher[I]) and $0F + 1];
    Inc(Target, 2);
  end;
end;

{ Every pair is converted, and checked, before any block is decrypted; a
  last unpaired character is neither used nor examined. }
function DecryptStrHex(const StrHex, Key: AnsiString): AnsiString;
var
  Bytes: AnsiString;
  Source, Target: PAnsiChar;
  I, High, Low: Integer;
begin
  SetLength(Bytes, Length(StrHex) div 2);
  Source := PAnsiChar(StrHex);
  Target := PAnsiChar(Bytes);
  for I := 0 to Length(Bytes) - 1 do
  begin
    High := DigitValues[Source[2 * I]];
    Low := DigitValues[Source[2 * I + 1]];
    if (High < 0) or (Low < 0) then
      NotHex;
    Target[I] := AnsiChar(High shl 4 or Low);
  end;
  Result := DecryptStr(Bytes, Key);
end;

function HexToInt(const Hex: AnsiString): Integer;
var
  Value: Cardinal;
  I, Digit: Integer;
begin
  Value := 0;
  for I := 1 to Length(Hex) do
  begin
    Digit := DigitValues[Hex[I]];
    if Digit < 0 then
      NotHex;
    Value := (Value shl 4) or Cardinal(Digit);
  end;
  Result := Integer(Value);
end;

initialization
  MakeDigitValues;
  MakeSPTables;
end.
