unit ElAES;

{ The AES block cipher exactly as FIPS-197 defines it (128-, 192- and
  256-bit keys; 10, 12, 14 rounds; the standard's byte order for keys and
  blocks) and its electronic-codebook routines (NIST SP 800-38A) over
  buffers. Unit AES adds key handling, length prefix, padding and the
  hexadecimal text of the LsIDETools encryption tool on top.

  Table-driven: the tables are built from the field arithmetic of FIPS-197
  when the unit starts. Nothing keeps state between calls. Delphi 7 or
  later; Free Pascal -Mdelphi. }

{$Q-,R-}

interface

uses
  SysUtils;

type
  { Raised for a buffer that is not a whole number of blocks and for a key
    of another size than 16, 24 or 32 bytes. }
  EAESError = class(Exception);

  TAESBlock = array[0..15] of Byte;

  { Round keys as big-endian words, four per round key (round 0: before the
    first round). For decryption the schedule of the equivalent inverse
    cipher (FIPS-197 5.3.5): the encryption keys in reverse order,
    InvMixColumns applied to the inner ones. }
  TAESExpandedKey = record
    Words: array[0..59] of Cardinal;
    Rounds: Integer;
  end;

const
  AESBlockSize = 16;

procedure ExpandAESKeyForEncryption(const Key; KeyBytes: Integer;
  var ExpandedKey: TAESExpandedKey);
procedure ExpandAESKeyForDecryption(const Key; KeyBytes: Integer;
  var ExpandedKey: TAESExpandedKey);

{ One block; InBlock and OutBlock may be the same buffer. }
procedure EncryptAES(const ExpandedKey: TAESExpandedKey; const InBlock; var OutBlock);
procedure DecryptAES(const ExpandedKey: TAESExpandedKey; const InBlock; var OutBlock);

{ ECB over Size bytes, a multiple of 16; otherwise EAESError 'Invalid buffer
  size for encryption' / '... for decryption'. InBuf and OutBuf may be the
  same buffer. }
procedure EncryptAESECB(const ExpandedKey: TAESExpandedKey; const InBuf; var OutBuf;
  Size: Integer);
procedure DecryptAESECB(const ExpandedKey: TAESExpandedKey; const InBuf; var OutBuf;
  Size: Integer);

implementation

type
  PAESBlock = ^TAESBlock;
  TByteTable = array[0..255] of Byte;
  TWordTable = array[0..255] of Cardinal;
  TRoundTables = array[0..3] of TWordTable;

var
  SBox, InvSBox: TByteTable;
  { Te[0][x]: the column (2s, s, s, 3s) of s = SBox[x], big-endian; Te[1]
    to Te[3] the same rotated by 8, 16, 24 bits. Td[0][x]: (14t, 9t, 13t,
    11t) of t = InvSBox[x], Td[1] to Td[3] rotated alike. }
  Te, Td: TRoundTables;

function XTime(A: Byte): Byte;
begin
  if A and $80 <> 0 then
    Result := Byte((A shl 1) xor $1B)
  else
    Result := Byte(A shl 1);
end;

function Multiply(A, B: Byte): Byte;
begin
  Result := 0;
  while B <> 0 do
  begin
    if B and 1 <> 0 then
      Result := Result xor A;
    A := XTime(A);
    B := B shr 1;
  end;
end;

function RotateRight8(W: Cardinal): Cardinal;
begin
  Result := (W shr 8) or (W shl 24);
end;

function Column(B0, B1, B2, B3: Byte): Cardinal;
begin
  Result := (Cardinal(B0) shl 24) or (Cardinal(B1) shl 16) or (Cardinal(B2) shl 8) or B3;
end;

{ The S-box of FIPS-197 5.1.1: the multiplicative inverse in GF(2^8), found
  by walking the powers of the generator 3, then the affine transformation. }
procedure MakeTables;
var
  Power, Log: array[0..255] of Byte;
  X, I: Integer;
  Inverse, S, T: Byte;
begin
  X := 1;
  for I := 0 to 255 do
  begin
    Power[I] := Byte(X);
    Log[X] := Byte(I);
    X := X xor XTime(Byte(X));
  end;
  for X := 0 to 255 do
  begin
    if X = 0 then
      Inverse := 0
    else
      Inverse := Power[(255 - Log[X]) mod 255];
    S := Inverse;
    T := Inverse;
    for I := 1 to 4 do
    begin
      T := Byte((T shl 1) or (T shr 7));
      S := S xor T;
    end;
    S := S xor $63;
    SBox[X] := S;
    InvSBox[S] := Byte(X);
  end;
  for X := 0 to 255 do
  begin
    S := SBox[X];
    Te[0][X] := Column(XTime(S), S, S, XTime(S) xor S);
    T := InvSBox[X];
    Td[0][X] := Column(Multiply(T, 14), Multiply(T, 9), Multiply(T, 13), Multiply(T, 11));
    for I := 1 to 3 do
    begin
      Te[I][X] := RotateRight8(Te[I - 1][X]);
      Td[I][X] := RotateRight8(Td[I - 1][X]);
    end;
  end;
end;

function SubWord(W: Cardinal): Cardinal;
begin
  Result := Column(SBox[W shr 24], SBox[(W shr 16) and $FF], SBox[(W shr 8) and $FF],
    SBox[W and $FF]);
end;

procedure ExpandAESKeyForEncryption(const Key; KeyBytes: Integer;
  var ExpandedKey: TAESExpandedKey);
var
  Nk, I: Integer;
  Temp, Rcon: Cardinal;
begin
  if (KeyBytes <> 16) and (KeyBytes <> 24) and (KeyBytes <> 32) then
    raise EAESError.Create('Invalid AES key size');
  Nk := KeyBytes div 4;
  ExpandedKey.Rounds := Nk + 6;
  for I := 0 to Nk - 1 do
    ExpandedKey.Words[I] := Column(TAESBlock(Key)[4 * I], TAESBlock(Key)[4 * I + 1],
      TAESBlock(Key)[4 * I + 2], TAESBlock(Key)[4 * I + 3]);
  Rcon := 1;
  for I := Nk to 4 * (ExpandedKey.Rounds + 1) - 1 do
  begin
    Temp := ExpandedKey.Words[I - 1];
    if I mod Nk = 0 then
    begin
      Temp := SubWord((Temp shl 8) or (Temp shr 24)) xor (Rcon shl 24);
      Rcon := XTime(Byte(Rcon));
    end
    else if (Nk > 6) and (I mod Nk = 4) then
      Temp := SubWord(Temp);
    ExpandedKey.Words[I] := ExpandedKey.Words[I - Nk] xor Temp;
  end;
end;

procedure ExpandAESKeyForDecryption(const Key; KeyBytes: Integer;
  var ExpandedKey: TAESExpandedKey);
var
  Encryption: TAESExpandedKey;
  Round, I: Integer;
  W: Cardinal;
begin
  ExpandAESKeyForEncryption(Key, KeyBytes, Encryption);
  ExpandedKey.Rounds := Encryption.Rounds;
  for Round := 0 to Encryption.Rounds do
    for I := 0 to 3 do
    begin
      W := Encryption.Words[4 * (Encryption.Rounds - Round) + I];
      if (Round <> 0) and (Round <> Encryption.Rounds) then
        { InvMixColumns of the column: Td[0][SBox[b]] is InvMixColumns of (b, 0, 0, 0). }
        W := Td[0][SBox[W shr 24]] xor Td[1][SBox[(W shr 16) and $FF]] xor
          Td[2][SBox[(W shr 8) and $FF]] xor Td[3][SBox[W and $FF]];
      ExpandedKey.Words[4 * Round + I] := W;
    end;
end;

function LoadColumn(const Block: TAESBlock; Index: Integer): Cardinal;
begin
  Result := Column(Block[4 * Index], Block[4 * Index + 1], Block[4 * Index + 2],
    Block[4 * Index + 3]);
end;

procedure StoreColumn(W: Cardinal; Index: Integer; var Block: TAESBlock);
begin
  Block[4 * Index] := Byte(W shr 24);
  Block[4 * Index + 1] := Byte(W shr 16);
  Block[4 * Index + 2] := Byte(W shr 8);
  Block[4 * Index + 3] := Byte(W);
end;

function BoxColumn(const Box: TByteTable; A, B, C, D: Cardinal): Cardinal;
begin
  Result := Column(Box[A shr 24], Box[(B shr 16) and $FF], Box[(C shr 8) and $FF], Box[D and $FF]);
end;

{ One block through the rounds. Both directions have the same shape when
  the state holds the columns in the order 0, C1, 2, C3: C1 = 1 and C3 = 3
  to encrypt, where ShiftRows brings row r of column c + r to column c;
  C1 = 3 and C3 = 1 to decrypt, where the inverse brings row r of column
  c - r. The round tables and the last round's box are the direction's. }
procedure CryptBlock(const ExpandedKey: TAESExpandedKey; const Tables: TRoundTables;
  const Box: TByteTable; C1: Integer; const InBlock: TAESBlock; var OutBlock: TAESBlock);
var
  S0, S1, S2, S3, T0, T1, T2, T3: Cardinal;
  C3, Round, K: Integer;
begin
  C3 := 4 - C1;
  S0 := LoadColumn(InBlock, 0) xor ExpandedKey.Words[0];
  S1 := LoadColumn(InBlock, C1) xor ExpandedKey.Words[C1];
  S2 := LoadColumn(InBlock, 2) xor ExpandedKey.Words[2];
  S3 := LoadColumn(InBlock, C3) xor ExpandedKey.Words[C3];
  K := 4;
  for Round := 1 to ExpandedKey.Rounds - 1 do
  begin
    T0 := Tables[0][S0 shr 24] xor Tables[1][(S1 shr 16) and $FF] xor
      Tables[2][(S2 shr 8) and $FF] xor Tables[3][S3 and $FF] xor ExpandedKey.Words[K];
    T1 := Tables[0][S1 shr 24] xor Tables[1][(S2 shr 16) and $FF] xor
      Tables[2][(S3 shr 8) and $FF] xor Tables[3][S0 and $FF] xor ExpandedKey.Words[K + C1];
    T2 := Tables[0][S2 shr 24] xor Tables[1][(S3 shr 16) and $FF] xor
      Tables[2][(S0 shr 8) and $FF] xor Tables[3][S1 and $FF] xor ExpandedKey.Words[K + 2];
    T3 := Tables[0][S3 shr 24] xor Tables[1][(S0 shr 16) and $FF] xor
      Tables[2][(S1 shr 8) and $FF] xor Tables[3][S2 and $FF] xor ExpandedKey.Words[K + C3];
    S0 := T0;
    S1 := T1;
    S2 := T2;
    S3 := T3;
    Inc(K, 4);
  end;
  { The last round has no MixColumns. }
  StoreColumn(BoxColumn(Box, S0, S1, S2, S3) xor ExpandedKey.Words[K], 0, OutBlock);
  StoreColumn(BoxColumn(Box, S1, S2, S3, S0) xor ExpandedKey.Words[K + C1], C1, OutBlock);
  StoreColumn(BoxColumn(Box, S2, S3, S0, S1) xor ExpandedKey.Words[K + 2], 2, OutBlock);
  StoreColumn(BoxColumn(Box, S3, S0, S1, S2) xor ExpandedKey.Words[K + C3], C3, OutBlock);
end;

procedure EncryptAES(const ExpandedKey: TAESExpandedKey; const InBlock; var OutBlock);
begin
  CryptBlock(ExpandedKey, Te, SBox, 1, TAESBlock(InBlock), TAESBlock(OutBlock));
end;

procedure DecryptAES(const ExpandedKey: TAESExpandedKey; const InBlock; var OutBlock);
begin
  CryptBlock(ExpandedKey, Td, InvSBox, 3, TAESBlock(InBlock), TAESBlock(OutBlock));
end;

{ ECB over whole blocks, with the tables and column order of one direction. }
procedure CryptECB(const ExpandedKey: TAESExpandedKey; const Tables: TRoundTables;
  const Box: TByteTable; C1: Integer; const Direction: AnsiString; const InBuf;
  var OutBuf; Size: Integer);
var
  Done: Integer;
begin
  if Size mod AESBlockSize <> 0 then
    raise EAESError.Create('Invalid buffer size for ' + Direction);
  Done := 0;
  while Done < Size do
  begin
    CryptBlock(ExpandedKey, Tables, Box, C1, PAESBlock(PAnsiChar(@InBuf) + Done)^,
      PAESBlock(PAnsiChar(@OutBuf) + Done)^);
    Inc(Done, AESBlockSize);
  end;
end;

procedure EncryptAESECB(const ExpandedKey: TAESExpandedKey; const InBuf; var OutBuf;
  Size: Integer);
begin
  CryptECB(ExpandedKey, Te, SBox, 1, 'encryption', InBuf, OutBuf, Size);
end;

procedure DecryptAESECB(const ExpandedKey: TAESExpandedKey; const InBuf; var OutBuf;
  Size: Integer);
begin
  CryptECB(ExpandedKey, Td, InvSBox, 3, 'decryption', InBuf, OutBuf, Size);
end;

initialization
  MakeTables;
end.
