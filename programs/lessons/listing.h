/* LISTING.H: 디렉토리 목록의 시간과 날짜 (LISTING.C).
   Q023 의 시간과 날짜를 찍는 함수로, Q022 도 이 파일을 #include 하고
   LISTING.C 와 함께 링크해서 같은 함수를 쓴다.
*/
#ifndef LISTING_H
#define LISTING_H

void fime_f(unsigned mftime);
void date_f(unsigned mfdate);

#endif
